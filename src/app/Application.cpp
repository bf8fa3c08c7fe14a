// SPDX-License-Identifier: MIT
#include "app/Application.h"

#include "BuildConfig.h"
#include "dialogs/Desktop.h"

namespace lumigal::app {

QString applicationTitle()
{
    return QStringLiteral("Lumigal -> HTML-File ") + QString::fromUtf8(config::EditionNote);
}

void reportException(const std::exception& error)
{
    dialogs::currentDesktop().showError(
        QApplication::activeWindow(), applicationTitle(), dialogs::boxText(QString::fromUtf8(error.what())));
}

void reportUnknownException()
{
    dialogs::currentDesktop().showError(
        QApplication::activeWindow(), applicationTitle(), QStringLiteral("An unexpected error occurred."));
}

Application::Application(int& argc, char** argv)
    : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("lumigal"));
    setApplicationVersion(QString::fromUtf8(config::Version));
    // No display name: the platform would append it to every dialog and message box title,
    // which must read exactly as given.
    setDesktopFileName(QStringLiteral("org.example.Lumigal"));
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    bool handled = false;
    runGuarded([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}

} // namespace lumigal::app
