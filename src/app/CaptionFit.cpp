// SPDX-License-Identifier: MIT
#include "app/CaptionFit.h"

#include <QWidget>

#include <algorithm>

namespace lumigal::app {

// Condenses one font shared by the whole window until each listed control's size hint fits its
// room, then widens the controls, never shrinking one.
int fitCaptions(QWidget& window, QFont base, const std::vector<CaptionRoom>& rooms, int minStretch)
{
    const auto fits = [&rooms] {
        return std::all_of(rooms.begin(), rooms.end(),
            [](const CaptionRoom& room) { return room.Control->sizeHint().width() <= room.Room; });
    };
    int stretch = 100;
    for (;;) {
        base.setStretch(stretch == 100 ? QFont::AnyStretch : stretch);
        window.setFont(base);
        // The floor ends the loop even if captions still overflow: with a minimum of 75 the steps
        // run 100, 95 and so on to 75.
        if (stretch - 5 < minStretch || fits())
            break;
        stretch -= 5;
    }
    for (const CaptionRoom& room : rooms) {
        QWidget* control = room.Control;
        // The inner max keeps clamp's upper bound from falling below its lower one when a control
        // is already wider than its room.
        const int width
            = std::clamp(control->sizeHint().width(), control->width(), std::max(control->width(), room.Room));
        control->resize(width, control->height());
    }
    return stretch;
}

} // namespace lumigal::app
