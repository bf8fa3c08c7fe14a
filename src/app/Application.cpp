#include "app/Application.h"

#include "BuildConfig.h"
#include "app/Desktop.h"

namespace lumigal::app {

QString ApplicationTitle()
{
    return QStringLiteral("Lumigal -> HTML-File ") + QString::fromUtf8(config::EditionNote);
}

void ReportException(const std::exception& error)
{
    CurrentDesktop().ShowError(
        QApplication::activeWindow(), ApplicationTitle(), BoxText(QString::fromUtf8(error.what())));
}

void ReportUnknownException()
{
    CurrentDesktop().ShowError(
        QApplication::activeWindow(), ApplicationTitle(), QStringLiteral("An unexpected error occurred."));
}

TApplication::TApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("lumigal"));
    setApplicationVersion(QString::fromUtf8(config::Version));
    // The window title equals the display name, so the platform does not append it again.
    setApplicationDisplayName(ApplicationTitle());
    setDesktopFileName(QStringLiteral("lumigal"));
}

bool TApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        ReportException(error);
    } catch (...) {
        ReportUnknownException();
    }
    return false;
}

} // namespace lumigal::app
