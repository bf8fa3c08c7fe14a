// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>

class QWidget;

namespace lumigal::app {

/// Makes Enter and Return press the push button that has the focus, as Space does. Qt does
/// this only inside dialogs; the main window is a plain window.
class EnterPressesButtons : public QObject {
    Q_OBJECT
public:
    /// Watches every push button below window; the filter belongs to window.
    static void install(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
};

} // namespace lumigal::app
