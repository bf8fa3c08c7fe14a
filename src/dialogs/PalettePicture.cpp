// SPDX-License-Identifier: MIT
#include "dialogs/PalettePicture.h"

#include "dialogs/WebSafePalette.h"

#include <QMouseEvent>
#include <QPainter>

namespace lumigal::dialogs {

PalettePicture::PalettePicture(QWidget* parent)
    : QWidget(parent)
{
    // The image is drawn unscaled from the corner, so with this fixed size a widget position is
    // also a picture position.
    setFixedSize(PaletteWidth, PaletteHeight);
    // Tells Qt that paintEvent covers the whole widget, so no background is painted first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::PointingHandCursor);
}

void PalettePicture::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(0, 0, webSafePalette());
}

void PalettePicture::mousePressEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    emit mouseDown(event->button(), point.x(), point.y());
    event->accept();
}

} // namespace lumigal::dialogs
