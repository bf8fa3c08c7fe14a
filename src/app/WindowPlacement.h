// SPDX-License-Identifier: MIT
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace lumigal::app {

/// Where the main window's outer frame goes on a screen: on a screen exactly 640 pixels wide
/// at the top edge, centred horizontally (the division rounding toward zero), elsewhere in the
/// middle of the available area.
QPoint windowPlacement(const QRect& screenGeometry, const QRect& availableGeometry, const QSize& outerSize);

} // namespace lumigal::app
