#pragma once

#include <QApplication>
#include <QString>

#include <exception>
#include <utility>

namespace lumigal::app {

/// "Lumigal -> HTML-File " followed by the edition note: the program's title, which heads the
/// main window, its task-bar entry and every error box.
QString ApplicationTitle();

/// Shows an error in the application's error box, titled with the application title, over the
/// active window. The program goes on afterwards.
void ReportException(const std::exception& error);
/// The same for a failure that is no std::exception.
void ReportUnknownException();

/// Runs handler and sends any exception it throws to the application's error box. Every
/// handler the window connects to a signal runs through this, so that no exception ever
/// unwinds through the toolkit's own frames.
template <typename Handler> void RunGuarded(Handler&& handler)
{
    try {
        std::forward<Handler>(handler)();
    } catch (const std::exception& error) {
        ReportException(error);
    } catch (...) {
        ReportUnknownException();
    }
}

/// A slot that runs handler guarded (see RunGuarded).
template <typename Handler> auto Guarded(Handler handler)
{
    return [handler = std::move(handler)](auto&&...) { RunGuarded(handler); };
}

/// The application object: sets the title and turns any exception that escapes an event
/// handler into the error box instead of ending the program.
class TApplication : public QApplication {
    Q_OBJECT
public:
    TApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace lumigal::app
