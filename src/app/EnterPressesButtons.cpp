// SPDX-License-Identifier: MIT
#include "app/EnterPressesButtons.h"

#include <QKeyEvent>
#include <QPushButton>

namespace lumigal::app {

// Searches the whole tree below window, but reaches only the buttons that exist at the time of the
// call, so call it after the controls are built.
void EnterPressesButtons::install(QWidget* window)
{
    auto* filter = new EnterPressesButtons(window);
    for (QPushButton* button : window->findChildren<QPushButton*>())
        button->installEventFilter(filter);
}

bool EnterPressesButtons::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    // The keypad's Enter carries KeypadModifier; masking it out lets that key count as unmodified,
    // while Ctrl+Return still passes through.
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    auto* button = qobject_cast<QPushButton*>(watched);
    if (!button || modifiers != Qt::NoModifier || (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter))
        return false;
    if (button->isEnabled())
        button->click();
    return true;
}

} // namespace lumigal::app
