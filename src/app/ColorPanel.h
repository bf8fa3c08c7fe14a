// SPDX-License-Identifier: MIT
#pragma once

#include "settings/GalleryOptions.h"

#include <QFrame>

class QLabel;
class QPainter;

namespace lumigal::app {

/// The background colour swatch: a raised panel filled with the colour, with the caption
/// "change" twice, black at the left and white at the right, so that one of them stays
/// legible on any colour; both keep their colours on any desktop theme. Keyboard focus shows as
/// a dotted frame that leaves the colour itself untouched. A click (or Space/Enter while it has the focus) emits
/// clicked.
class ColorPanel : public QFrame {
    Q_OBJECT
public:
    explicit ColorPanel(QWidget* parent = nullptr);

    ColorValue color() const { return m_color; }
    void setColor(ColorValue color);

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void drawFocusFrame(QPainter& painter) const;

    /// The white caption inside the swatch; a click on it counts as a click on the swatch.
    QLabel* m_whiteCaption;
    ColorValue m_color = White;
};

} // namespace lumigal::app
