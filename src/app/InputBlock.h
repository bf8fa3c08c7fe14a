// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>

class QWidget;

namespace lumigal::app {

/// While it lives, the mouse and the keyboard no longer reach window, except in its child
/// windows (the progress box). Unlike a modal box it lets the window's own close button
/// through, so that closing the window during a run can ask whether to cancel it.
class InputBlock : public QObject {
    Q_OBJECT
public:
    explicit InputBlock(QWidget* window);
    ~InputBlock() override;
    InputBlock(const InputBlock&) = delete;
    InputBlock& operator=(const InputBlock&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_window;
};

} // namespace lumigal::app
