// SPDX-License-Identifier: MIT
#pragma once

#include <QWidget>

namespace lumigal::dialogs {

/// A plain backdrop behind a sample text: a vertical gradient from the palette's light
/// (button highlight) colour at the top to its dark (button shadow) colour at the bottom.
/// It takes no focus and no clicks.
class GradientBackdrop : public QWidget {
    Q_OBJECT
public:
    explicit GradientBackdrop(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace lumigal::dialogs
