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
    // Fixed colours, not the theme's: the sample text over it is drawn in a colour the user
    // picks for a white page, and a dark theme's shades would hide it.
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0, BackdropTop);
    gradient.setColorAt(1, BackdropBottom);
    painter.fillRect(rect(), gradient);
}

} // namespace lumigal::dialogs
