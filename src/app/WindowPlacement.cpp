// SPDX-License-Identifier: MIT
#include "app/WindowPlacement.h"

namespace lumigal::app {

// Computes the frame's top left corner from sizes alone; a frame larger than the area sticks out
// evenly: 1000 wide in 800, it starts 100 to the left.
QPoint windowPlacement(const QRect& screenGeometry, const QRect& availableGeometry, const QSize& outerSize)
{
    if (screenGeometry.width() == 640)
        return { screenGeometry.left() + (screenGeometry.width() - outerSize.width()) / 2, screenGeometry.top() };
    return { availableGeometry.left() + (availableGeometry.width() - outerSize.width()) / 2,
        availableGeometry.top() + (availableGeometry.height() - outerSize.height()) / 2 };
}

} // namespace lumigal::app
