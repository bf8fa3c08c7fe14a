// SPDX-License-Identifier: MIT
#include "app/ColorPanel.h"

#include "dialogs/ColorConvert.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace lumigal::app {

ColorPanel::ColorPanel(QWidget* parent)
    : QFrame(parent)
    , m_whiteCaption(new QLabel(QStringLiteral("change"), this))
{
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(1);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);

    m_whiteCaption->setObjectName(QStringLiteral("Label3"));
    m_whiteCaption->setGeometry(53, 1, 36, 13);
    m_whiteCaption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_whiteCaption->setAttribute(Qt::WA_TranslucentBackground);
    QPalette white = m_whiteCaption->palette();
    white.setColor(QPalette::WindowText, Qt::white);
    m_whiteCaption->setPalette(white);
    m_whiteCaption->installEventFilter(this);
}

void ColorPanel::setColor(ColorValue color)
{
    m_color = color & 0xFFFFFF;
    update();
}

void ColorPanel::paintEvent(QPaintEvent* event)
{
    {
        QPainter painter(this);
        painter.fillRect(contentsRect(), dialogs::toQColor(m_color));
        // Black whatever the theme: the two captions are chosen so that one of them stays
        // legible on the colour, not on the desktop's.
        painter.setPen(Qt::black);
        painter.drawText(
            contentsRect().adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("change"));
        if (hasFocus())
            drawFocusFrame(painter);
    }
    QFrame::paintEvent(event);
}

void ColorPanel::drawFocusFrame(QPainter& painter) const
{
    // A dotted frame inside the edge, never a tint: the swatch exists to show its colour as it
    // is. The dots take black or white, whichever stands out from the colour.
    const QColor fill = dialogs::toQColor(m_color);
    const bool light = fill.red() * 299 + fill.green() * 587 + fill.blue() * 114 >= 128 * 1000;
    QPen pen(light ? Qt::black : Qt::white, 1, Qt::DotLine);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(contentsRect().adjusted(1, 1, -2, -2));
}

void ColorPanel::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

void ColorPanel::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        emit clicked();
        return;
    }
    QFrame::keyPressEvent(event);
}

bool ColorPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_whiteCaption && event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton && m_whiteCaption->rect().contains(mouse->position().toPoint()))
            emit clicked();
        return true;
    }
    return QFrame::eventFilter(watched, event);
}

} // namespace lumigal::app
