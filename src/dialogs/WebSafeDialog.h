#pragma once

#include "dialogs/DialogBase.h"
#include "settings/GalleryOptions.h"

class QFrame;
class QLabel;
class QPushButton;

namespace lumigal {

class GradientBackdrop;
class PalettePicture;

/// The palette dialog: the 216 web-safe colours as a picture to click on, and a sample text
/// showing the pick. It is made once and never reset, so the sample keeps the last pick from
/// one opening to the next, also when the dialog was cancelled; before the first pick it is
/// black. Nothing in it is ever taken from the current background colour.
class Tdialog216 : public DialogBase {
    Q_OBJECT
public:
    explicit Tdialog216(QWidget* parent = nullptr);

    /// The pick: the colour of the sample text.
    ColorValue SampleColor() const { return sampleColor_; }

    /// Mouse-down on the picture at (x, y): the sample takes the colour under the point.
    /// Every button picks alike.
    void Image1MouseDown(Qt::MouseButton button, int x, int y);
    /// "OK": closes the dialog with result OK; the caller then takes SampleColor().
    void OKBtnClick();

    QFrame* const Bevel1;
    PalettePicture* const Image1;
    GradientBackdrop* const BI_GradientButton1;
    QLabel* const Label1;
    QPushButton* const OKBtn;
    QPushButton* const CancelBtn;

private:
    void ShowSampleColor();

    ColorValue sampleColor_ = Black;
};

} // namespace lumigal
