#include "app/ColorPanel.h"

#include "dialogs/ColorConvert.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>

namespace lumigal::app {

TColorPanel::TColorPanel(QWidget* parent)
    : QFrame(parent)
    , Label3(new QLabel(QStringLiteral("change"), this))
{
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(1);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);

    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setGeometry(53, 1, 36, 13);
    Label3->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label3->setAttribute(Qt::WA_TranslucentBackground);
    QPalette white = Label3->palette();
    white.setColor(QPalette::WindowText, Qt::white);
    Label3->setPalette(white);
    Label3->installEventFilter(this);
}

void TColorPanel::SetColor(ColorValue color)
{
    m_color = color & 0xFFFFFF;
    update();
}

void TColorPanel::paintEvent(QPaintEvent* event)
{
    {
        QPainter painter(this);
        painter.fillRect(contentsRect(), dialogs::toQColor(m_color));
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(
            contentsRect().adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("change"));
        if (hasFocus()) {
            QStyleOptionFocusRect focus;
            focus.initFrom(this);
            focus.rect = contentsRect();
            style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
        }
    }
    QFrame::paintEvent(event);
}

void TColorPanel::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

void TColorPanel::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        emit clicked();
        return;
    }
    QFrame::keyPressEvent(event);
}

bool TColorPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Label3 && event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton && Label3->rect().contains(mouse->position().toPoint()))
            emit clicked();
        return true;
    }
    return QFrame::eventFilter(watched, event);
}

} // namespace lumigal::app
