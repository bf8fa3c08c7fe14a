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
    // The window title equals the display name, so the platform does not append it again.
    setApplicationDisplayName(applicationTitle());
    setDesktopFileName(QStringLiteral("lumigal"));
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        reportException(error);
    } catch (...) {
        reportUnknownException();
    }
    return false;
}

} // namespace lumigal::app
