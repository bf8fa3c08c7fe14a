// SPDX-License-Identifier: MIT
#include "app/InputBlock.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace lumigal::app {
namespace {

// Types not listed, such as Close, Paint and Timer, pass the filter, so the window still repaints
// and can be closed.
bool isUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::Drop:
    case QEvent::TouchBegin:
    case QEvent::TabletPress:
        return true;
    default:
        return false;
    }
}

} // namespace

InputBlock::InputBlock(QWidget* window)
    : m_window(window)
{
    // A filter on the application sees the events of all widgets in the main thread, including
    // controls created later.
    qApp->installEventFilter(this);
}

InputBlock::~InputBlock()
{
    qApp->removeEventFilter(this);
}

bool InputBlock::eventFilter(QObject* watched, QEvent* event)
{
    // The isWidgetType test is what makes the static_cast below valid.
    if (!isUserInput(event->type()) || !watched->isWidgetType())
        return false;
    // Only the window's own controls are blocked, not the windows it owns.
    const auto* widget = static_cast<QWidget*>(watched);
    // window() gives the nearest ancestor that is a window, so a button in a box owned by m_window
    // yields the box and passes.
    return widget->window() == m_window;
}

} // namespace lumigal::app
