// SPDX-License-Identifier: MIT
#pragma once

#include <QApplication>
#include <QString>

#include <exception>
#include <utility>

namespace lumigal::app {

/// "Lumigal -> HTML-File " followed by the edition note: the program's title, which heads the
/// main window, its task-bar entry and every error box.
QString applicationTitle();

/// Shows an error in the application's error box, titled with the application title, over the
/// active window. The program goes on afterwards.
void reportException(const std::exception& error);
/// The same for a failure that is no std::exception.
void reportUnknownException();

/// Runs handler and sends any exception it throws to the application's error box. Every
/// handler the window connects to a signal runs through this, so that no exception ever
/// unwinds through the toolkit's own frames.
template <typename Handler> void runGuarded(Handler&& handler)
{
    try {
        std::forward<Handler>(handler)();
    } catch (const std::exception& error) {
        reportException(error);
    } catch (...) {
        reportUnknownException();
    }
}

/// A slot that runs handler guarded (see runGuarded).
template <typename Handler> auto guarded(Handler handler)
{
    return [handler = std::move(handler)](auto&&...) { runGuarded(handler); };
}

/// Where Qt's own dialogs keep what they remember: $XDG_STATE_HOME/lumigal, else
/// ~/.local/state/lumigal, so that the config folder holds only the settings file.
QString qtStateFolder();

/// The application object: sets the title and turns any exception that escapes an event
/// handler into the error box instead of ending the program. Points Qt's user-scope QSettings
/// at qtStateFolder().
class Application : public QApplication {
    Q_OBJECT
public:
    Application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace lumigal::app
