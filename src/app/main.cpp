// SPDX-License-Identifier: MIT
#include "app/Application.h"
#include "app/InfoOptions.h"
#include "app/MainWindow.h"
#include "dialogs/Dialogs.h"
#include "dialogs/QtText.h"

#include "common/SignalCleanup.h"
#include "settings/Settings.h"

#include <QDir>
#include <QFile>

#include <iostream>

int main(int argc, char** argv)
{
    // Before the application object, which would need a display.
    if (const auto code = lumigal::app::answerInfoOption(argc, argv, std::cout))
        return *code;

    lumigal::app::Application app(argc, argv);
    // Qt has taken its own options; what is left is ours.
    const lumigal::app::WindowArguments arguments = lumigal::app::parseWindowArguments(argc, argv);
    if (!arguments.Error.empty()) {
        std::cerr << lumigal::app::windowUsageError(arguments.Error);
        return lumigal::app::WindowUsageExit;
    }
    // Relative to the folder the program was started in, which loading the settings changes.
    const QString startDirectory = arguments.Directory
        ? QDir::cleanPath(QDir::current().absoluteFilePath(lumigal::dialogs::fromNative(*arguments.Directory)))
        : QString();
    // Ended by a signal in the middle of a run or a save, the window leaves no temporary file.
    lumigal::installSignalCleanup();

    // The same place the command line uses: $XDG_CONFIG_HOME/Lumigal.Ini or ~/.config/Lumigal.Ini.
    const QString settingsPath = lumigal::dialogs::fromNative(lumigal::defaultSettingsPath());
    lumigal::app::MainWindow window(settingsPath);

    // The info dialog, the palette dialog and the font dialog, hidden and in this order; they
    // belong to the window and live as long as it does.
    window.useDialogs(lumigal::dialogs::createDialogs(&window));

    window.show();
    if (!startDirectory.isEmpty())
        lumigal::app::runGuarded([&] { window.openDirectory(startDirectory); });
    return app.exec();
}
