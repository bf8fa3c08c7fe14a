#pragma once

#include "dialogs/DialogBase.h"
#include "dialogs/FontFamilyList.h"
#include "settings/GalleryOptions.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;

namespace lumigal {

class GradientBackdrop;
class PalettePicture;

/// The font dialog: edits a sample font (face, size, four styles, colour) that a caller copies
/// in before showing and takes back after OK. Every control acts on the sample at once, so the
/// sample always shows the font as it will be handed back. Made once, kept until the program
/// ends; see SelectFont for the callers' side.
class TFontAuswahlDialog : public DialogBase {
    Q_OBJECT
public:
    /// `families` fills the font list; by default the installed families the list allows.
    explicit TFontAuswahlDialog(QWidget* parent = nullptr, const QStringList& families = InstalledFontFamilies());

    /// The sample font, all seven members.
    const FontSpec& SampleFont() const { return sample_; }
    /// Replaces the whole sample font; the controls follow when the dialog is next shown.
    void SetSampleFont(const FontSpec& font);
    /// Selects the list entry whose name equals `face` without regard to case, or no entry
    /// when none does. While the dialog is hidden the sample's face stays as it is.
    void SetListFace(const QString& face);

    /// Mouse-down on the picture at (x, y): the sample's colour becomes the colour there.
    void Image1MouseDown(Qt::MouseButton button, int x, int y);
    /// The list's selection changed: while the dialog shows, the sample takes the face.
    void FontComboBox_Change();
    /// The size box's text changed by the user: only an exact item text sets the size.
    void ComboBox_fontsizeChange();
    void check_boldClick();
    void check_italicClick();
    void check_underlineClick();
    void check_strikeClick();
    /// Runs at every showing: the style boxes and the size text follow the sample.
    void FormShow();

    QFrame* const Bevel1;
    PalettePicture* const Image1;
    QPushButton* const OKBtn;
    QPushButton* const CancelBtn;
    QComboBox* const FontComboBox_;
    QComboBox* const ComboBox_fontsize;
    QGroupBox* const GroupBox_Schrifstil;
    QCheckBox* const check_bold;
    QCheckBox* const check_italic;
    QCheckBox* const check_underline;
    QCheckBox* const check_strike;
    QFrame* const Panel1;
    GradientBackdrop* const BI_GradientButton1;
    QLabel* const Label1;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void PlaceControls(const QStringList& families);
    void ConnectHandlers();
    void ShowSample();

    FontSpec sample_;
};

} // namespace lumigal
