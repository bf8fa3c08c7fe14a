// SPDX-License-Identifier: MIT
#pragma once

#include <QFont>

#include <vector>

class QWidget;

namespace lumigal::app {

/// A control with a caption and the width its caption may take at most: up to the next
/// control or the edge of its group.
struct CaptionRoom {
    QWidget* Control;
    int Room;
};

/// The window's layout was drawn for a narrow font; a wider platform font would cut captions
/// off. This sets on window the font base, condensed in steps of 5% (down to minStretch)
/// until every caption fits its room, and widens each control as far as its caption needs
/// and its room allows. Returns the stretch chosen (100: base as it is).
int fitCaptions(QWidget& window, QFont base, const std::vector<CaptionRoom>& rooms, int minStretch = 75);

} // namespace lumigal::app
