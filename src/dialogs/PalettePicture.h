// SPDX-License-Identifier: MIT
#pragma once

#include <QWidget>

namespace lumigal::dialogs {

/// Shows WebSafePalette at its natural size and reports every mouse-down on it, whichever
/// button, with the point relative to the picture's top-left corner.
class PalettePicture : public QWidget {
    Q_OBJECT
public:
    explicit PalettePicture(QWidget* parent);

signals:
    /// A mouse button went down at (x, y) of the picture.
    void mouseDown(Qt::MouseButton button, int x, int y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
};

} // namespace lumigal::dialogs
