// SPDX-License-Identifier: MIT
#pragma once

#include "dialogs/DialogBase.h"
#include "settings/GalleryOptions.h"

class QFrame;
class QLabel;
class QPushButton;

namespace lumigal::dialogs {

class GradientBackdrop;
class PalettePicture;

/// The palette dialog: the 216 web-safe colours as a picture to click on, and a sample text
/// showing the pick. It is made once and never reset, so the sample keeps the last pick from
/// one opening to the next, also when the dialog was cancelled; before the first pick it is
/// black. Nothing in it is ever taken from the current background colour.
class WebSafeDialog : public DialogBase {
    Q_OBJECT
public:
    explicit WebSafeDialog(QWidget* parent = nullptr);

    /// The pick: the colour of the sample text, which the caller takes after "OK".
    ColorValue sampleColor() const { return m_sampleColor; }

    /// Mouse-down on the picture at (x, y): the sample takes the colour under the point.
    /// Every button picks alike.
    void onPaletteMouseDown(Qt::MouseButton button, int x, int y);

private:
    QFrame* const m_bevel;
    PalettePicture* const m_palettePicture;
    GradientBackdrop* const m_backdrop;
    QLabel* const m_sampleLabel;
    QPushButton* const m_okButton;
    QPushButton* const m_cancelButton;

    void showSampleColor();

    ColorValue m_sampleColor = Black;
};

} // namespace lumigal::dialogs
