// SPDX-License-Identifier: MIT
#include "app/Application.h"

#include "BuildConfig.h"
#include "dialogs/Desktop.h"

#include <QDir>
#include <QSettings>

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
    // Qt's own dialogs keep what they remember (the file dialog's last folders, the colour
    // dialog's custom colours) in a QtProject.conf of the user's settings scope, which would sit
    // beside Lumigal.Ini in the config folder. That folder holds the one settings file; what Qt
    // remembers goes to the state folder.
    const QString stateFolder = qtStateFolder();
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, stateFolder);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, stateFolder);
}

QString qtStateFolder()
{
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (!QDir::isAbsolutePath(state))
        state = QDir::homePath() + QStringLiteral("/.local/state");
    return QDir::cleanPath(state + QStringLiteral("/lumigal"));
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    bool handled = false;
    runGuarded([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}

} // namespace lumigal::app
