// SPDX-License-Identifier: MIT
#pragma once

#include <QColor>
#include <QWidget>

namespace lumigal::dialogs {

/// The classic button highlight colour, the top of the backdrop.
inline constexpr QColor BackdropTop { 0xFF, 0xFF, 0xFF };
/// The classic button shadow colour, the bottom of the backdrop.
inline constexpr QColor BackdropBottom { 0x80, 0x80, 0x80 };

/// A plain backdrop behind a sample text: a vertical gradient from the button highlight colour
/// at the top to the button shadow colour at the bottom, both fixed whatever the desktop theme.
/// It takes no focus and no clicks.
class GradientBackdrop : public QWidget {
    Q_OBJECT
public:
    explicit GradientBackdrop(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace lumigal::dialogs
