// SPDX-License-Identifier: MIT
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

namespace lumigal::dialogs {

class GradientBackdrop;
class PalettePicture;

/// The font dialog: edits a sample font (face, size, four styles, colour) that a caller copies
/// in before showing and takes back after OK. Every control acts on the sample at once, so the
/// sample always shows the font as it will be handed back. Made once, kept until the program
/// ends; see selectFont() for the callers' side.
class FontDialog : public DialogBase {
    Q_OBJECT
public:
    /// `families` fills the font list; by default the installed families the list allows.
    explicit FontDialog(QWidget* parent = nullptr, const QStringList& families = installedFontFamilies());

    /// The sample font, all seven members.
    const FontSpec& sampleFont() const { return m_sample; }
    /// Replaces the whole sample font; the controls follow when the dialog is next shown.
    void setSampleFont(const FontSpec& font);
    /// Selects the list entry whose name equals `face` without regard to case, or no entry
    /// when none does. While the dialog is hidden the sample's face stays as it is.
    void setListFace(const QString& face);

    /// Mouse-down on the picture at (x, y): the sample's colour becomes the colour there.
    void onPaletteMouseDown(Qt::MouseButton button, int x, int y);
    /// The list's selection changed: while the dialog shows, the sample takes the face.
    void onFaceChanged();
    /// The size box's text changed by the user: only an exact item text sets the size.
    void onSizeTextChanged();
    void onBoldToggled();
    void onItalicToggled();
    void onUnderlineToggled();
    void onStrikeOutToggled();
    /// Runs at every showing: the style boxes and the size text follow the sample.
    void followSample();

    /// The style check boxes' group, which selectFont() hides for fonts whose styles are fixed.
    QGroupBox* styleGroup() const { return m_styleGroup; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QFrame* const m_bevel;
    PalettePicture* const m_palettePicture;
    QPushButton* const m_okButton;
    QPushButton* const m_cancelButton;
    QComboBox* const m_faceList;
    QComboBox* const m_sizeBox;
    QGroupBox* const m_styleGroup;
    QCheckBox* const m_boldBox;
    QCheckBox* const m_italicBox;
    QCheckBox* const m_underlineBox;
    QCheckBox* const m_strikeOutBox;
    QFrame* const m_samplePanel;
    GradientBackdrop* const m_backdrop;
    QLabel* const m_sampleLabel;

    void placeControls(const QStringList& families);
    void connectHandlers();
    void showSample();

    FontSpec m_sample;
};

} // namespace lumigal::dialogs
