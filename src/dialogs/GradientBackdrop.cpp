// SPDX-License-Identifier: MIT
#include "dialogs/GradientBackdrop.h"

#include <QLinearGradient>
#include <QPainter>

namespace lumigal::dialogs {

GradientBackdrop::GradientBackdrop(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
}

void GradientBackdrop::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0, palette().color(QPalette::Light));
    gradient.setColorAt(1, palette().color(QPalette::Dark));
    painter.fillRect(rect(), gradient);
}

} // namespace lumigal::dialogs
