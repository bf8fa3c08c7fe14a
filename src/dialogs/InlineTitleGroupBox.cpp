// SPDX-License-Identifier: MIT
#include "dialogs/InlineTitleGroupBox.h"

#include <QPainter>

namespace lumigal::dialogs {

InlineTitleGroupBox::InlineTitleGroupBox(const QString& title, QWidget* parent)
    : QGroupBox(title, parent)
{
}

void InlineTitleGroupBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QFontMetrics metrics = fontMetrics();
    // The frame's top line runs through the middle of the caption's height: at a font height of 16
    // it lies at y = 8.
    const int lineY = metrics.height() / 2;

    // An etched frame: a dark line with a light one just inside it.
    const QRect frame = rect().adjusted(0, lineY, -1, -1);
    painter.setPen(palette().color(QPalette::Mid));
    // A one-pixel pen draws one pixel beyond the rectangle's width and height, so both outlines
    // are reduced to stay within the widget.
    painter.drawRect(frame.adjusted(0, 0, -1, -1));
    painter.setPen(palette().color(QPalette::Light));
    painter.drawRect(frame.adjusted(1, 1, 0, 0));

    const int titleWidth = metrics.horizontalAdvance(title());
    const QRect titleRect(8, 0, titleWidth + 4, metrics.height());
    // Cuts the gap for the caption into the top line, so it has to follow the frame and precede
    // the text.
    painter.fillRect(titleRect, palette().color(QPalette::Window));
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    painter.drawText(titleRect, Qt::AlignCenter, title());
}

} // namespace lumigal::dialogs
