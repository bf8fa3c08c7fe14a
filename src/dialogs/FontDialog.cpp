// SPDX-License-Identifier: MIT
#include "dialogs/FontDialog.h"

#include "dialogs/ColorConvert.h"
#include "dialogs/FontSizeItems.h"
#include "dialogs/GradientBackdrop.h"
#include "dialogs/InlineTitleGroupBox.h"
#include "dialogs/PalettePicture.h"
#include "dialogs/QtText.h"
#include "dialogs/WebSafePalette.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

#include <algorithm>

namespace lumigal::dialogs {

namespace {

// The mark beside every entry of the font list: the list holds outline fonts only. It is drawn
// in the list's own text colour so that it stays visible on a dark theme.
QIcon outlineFontMark(const QColor& text)
{
    QPixmap mark(16, 16);
    // A new pixmap has undefined content, so it must be cleared before painting; transparent lets
    // the list's background show around the letters.
    mark.fill(Qt::transparent);
    QPainter painter(&mark);
    QFont font(QStringLiteral("Liberation Serif"));
    font.setPixelSize(11);
    font.setBold(true);
    painter.setFont(font);
    // The grey letter is drawn first and the second one three pixels further right and down, so
    // the text-coloured letter lies on top where they overlap.
    painter.setPen(QColor(0x80, 0x80, 0x80));
    painter.drawText(QRect(1, 1, 12, 12), Qt::AlignCenter, QStringLiteral("T"));
    painter.setPen(text);
    painter.drawText(QRect(4, 4, 12, 12), Qt::AlignCenter, QStringLiteral("T"));
    return QIcon(mark);
}

// A style box whose caption "TEXT" shows the style it sets.
QCheckBox* styleBox(QWidget* parent, void (QFont::*setStyle)(bool))
{
    auto* box = new QCheckBox(QStringLiteral("TEXT"), parent);
    // dialogFont() returns a copy, so switching on one style here changes this caption alone.
    QFont font = DialogBase::dialogFont();
    (font.*setStyle)(true);
    box->setFont(font);
    return box;
}

} // namespace

// Members are initialised in the order the class declares them. The style group therefore has to
// stay declared before its four boxes, and the sample panel before the backdrop and label, because
// they are passed on as parents. Creation order also stacks siblings: the label comes after the
// backdrop and so lies above it.
FontDialog::FontDialog(QWidget* parent, const QStringList& families)
    : DialogBase(parent, QStringLiteral("Font selection"), QSize(477, 162))
    , m_bevel(named(new QFrame(this), "Bevel1"))
    , m_palettePicture(named(new PalettePicture(this), "Image1"))
    , m_okButton(named(new QPushButton(QStringLiteral("OK"), this), "OKBtn"))
    , m_cancelButton(named(new QPushButton(QStringLiteral("Cancel"), this), "CancelBtn"))
    , m_faceList(named(new QComboBox(this), "FontComboBox_"))
    , m_sizeBox(named(new QComboBox(this), "ComboBox_fontsize"))
    , m_styleGroup(named(new InlineTitleGroupBox(QStringLiteral("Font attribute"), this), "GroupBox_Schrifstil"))
    , m_boldBox(named(styleBox(m_styleGroup, &QFont::setBold), "check_bold"))
    , m_italicBox(named(styleBox(m_styleGroup, &QFont::setItalic), "check_italic"))
    , m_underlineBox(named(styleBox(m_styleGroup, &QFont::setUnderline), "check_underline"))
    , m_strikeOutBox(named(styleBox(m_styleGroup, &QFont::setStrikeOut), "check_strike"))
    , m_samplePanel(named(new QFrame(this), "Panel1"))
    , m_backdrop(named(new GradientBackdrop(m_samplePanel), "BI_GradientButton1"))
    , m_sampleLabel(named(new QLabel(m_samplePanel), "Label1"))
{
    // The order matters. Filling the lists changes their selection, which no handler should see
    // yet, and connectHandlers() needs the line edit that exists only once the size box is
    // editable. showSample() comes last because it fits the label to the text set in
    // placeControls().
    placeControls(families);
    connectHandlers();
    showSample();
}

void FontDialog::placeControls(const QStringList& families)
{
    m_bevel->setFrameStyle(QFrame::Box | QFrame::Sunken);
    m_bevel->setGeometry(8, 8, 381, 145);
    m_bevel->lower();
    m_palettePicture->move(16, 16);
    m_okButton->setGeometry(395, 8, 75, 25);
    m_okButton->setDefault(true);
    m_cancelButton->setGeometry(395, 40, 75, 25);

    QFont listFont(QStringLiteral("Arial"));
    listFont.setPointSize(8);
    m_faceList->setFont(listFont);
    m_faceList->setGeometry(92, 84, 209, 21);
    const QIcon mark = outlineFontMark(m_faceList->palette().color(QPalette::Text));
    for (const QString& family : families)
        m_faceList->addItem(mark, family);
    // Qt selects the first entry added to an empty list. Clearing that leaves no face chosen until
    // setListFace() or the user picks one.
    m_faceList->setCurrentIndex(-1);

    // Free typing without completion: only what the user typed counts, and only when it is
    // exactly one of the items.
    m_sizeBox->setEditable(true);
    // Making the box editable installs a completer, so it can be removed only afterwards. NoInsert
    // keeps Enter from adding typed text as an item, which would break the match between box
    // positions and FontSizeItems.
    m_sizeBox->setCompleter(nullptr);
    m_sizeBox->setInsertPolicy(QComboBox::NoInsert);
    // Items go in table order because followSample() uses the result of sizeItemForPoints()
    // directly as a position in this box.
    for (const FontSizeItem& item : FontSizeItems)
        m_sizeBox->addItem(QString::fromUtf8(item.Text.data(), qsizetype(item.Text.size())));
    m_sizeBox->setCurrentIndex(0);
    m_sizeBox->setGeometry(304, 84, 77, 21);

    m_styleGroup->setGeometry(92, 108, 289, 37);
    m_boldBox->setGeometry(8, 12, 61, 17);
    m_italicBox->setGeometry(80, 11, 61, 17);
    m_underlineBox->setGeometry(152, 11, 53, 17);
    m_strikeOutBox->setGeometry(224, 11, 53, 17);

    m_samplePanel->setGeometry(16, 84, 73, 61);
    m_backdrop->setGeometry(0, 0, 73, 61);
    m_sampleLabel->setText(QStringLiteral("SampleText\nSampleText\nSampleText\nSampleText"));
    // The label paints no background of its own, so the gradient behind it stays visible. Both are
    // children of the panel, which clips a sample too large for its 73 by 61 pixels.
    m_sampleLabel->setAttribute(Qt::WA_TranslucentBackground);
    m_sampleLabel->move(12, 1);
}

void FontDialog::connectHandlers()
{
    connect(m_palettePicture, &PalettePicture::mouseDown, this, &FontDialog::onPaletteMouseDown);
    connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // Unlike the size signals below, this one also fires when code changes the selection, as
    // setListFace() does; onFaceChanged() has to sort those calls out.
    connect(m_faceList, &QComboBox::currentIndexChanged, this, &FontDialog::onFaceChanged);
    // A choice from the list and every edit by the user; a text set by code raises neither.
    connect(m_sizeBox, &QComboBox::textActivated, this, &FontDialog::onSizeTextChanged);
    connect(m_sizeBox->lineEdit(), &QLineEdit::textEdited, this, &FontDialog::onSizeTextChanged);
    connect(m_boldBox, &QCheckBox::toggled, this, &FontDialog::onBoldToggled);
    connect(m_italicBox, &QCheckBox::toggled, this, &FontDialog::onItalicToggled);
    connect(m_underlineBox, &QCheckBox::toggled, this, &FontDialog::onUnderlineToggled);
    connect(m_strikeOutBox, &QCheckBox::toggled, this, &FontDialog::onStrikeOutToggled);
}

// Redraws the sample without touching the controls. followSample() later updates styles and size
// but not the face list, so a caller that wants the matching entry selected also needs
// setListFace().
void FontDialog::setSampleFont(const FontSpec& font)
{
    m_sample = font;
    showSample();
}

void FontDialog::setListFace(const QString& face)
{
    // findText() gives -1 when nothing matches, and setting index -1 clears the selection, so an
    // unknown face leaves no stale entry selected.
    m_faceList->setCurrentIndex(m_faceList->findText(face, Qt::MatchFixedString));
}

void FontDialog::onPaletteMouseDown(Qt::MouseButton, int x, int y)
{
    m_sample.Color = paletteColorAt(x, y);
    showSample();
}

void FontDialog::onFaceChanged()
{
    // The visibility test lets setListFace() run before showing without overwriting the sample: a
    // face missing from the list, or spelled in other case, keeps its name. The index test stops a
    // cleared selection from storing an empty name.
    if (!isVisible() || m_faceList->currentIndex() < 0)
        return;
    m_sample.Name = toCoreText(m_faceList->currentText());
    showSample();
}

void FontDialog::onSizeTextChanged()
{
    // Half-typed or unknown text yields no value, and the last valid size stays in force, also if
    // the user then presses OK.
    if (const auto points = pointsForSizeText(toCoreText(m_sizeBox->currentText()))) {
        m_sample.Size = *points;
        showSample();
    }
}

void FontDialog::onBoldToggled()
{
    // The state is copied, not flipped, so the handler gives the right result whether the user or
    // followSample() changed the box. The other three style handlers work the same way.
    m_sample.Bold = m_boldBox->isChecked();
    showSample();
}

void FontDialog::onItalicToggled()
{
    m_sample.Italic = m_italicBox->isChecked();
    showSample();
}

void FontDialog::onUnderlineToggled()
{
    m_sample.Underline = m_underlineBox->isChecked();
    showSample();
}

void FontDialog::onStrikeOutToggled()
{
    m_sample.StrikeOut = m_strikeOutBox->isChecked();
    showSample();
}

void FontDialog::followSample()
{
    // setChecked() raises toggled only when the state differs, and the handler then writes the
    // same value back. With Bold true and the box clear, onBoldToggled() stores true again, so the
    // sample is unchanged.
    m_boldBox->setChecked(m_sample.Bold);
    m_italicBox->setChecked(m_sample.Italic);
    m_underlineBox->setChecked(m_sample.Underline);
    m_strikeOutBox->setChecked(m_sample.StrikeOut);
    // The text only: a 9-point sample shows "2 (10 pt)" and stays 9 points.
    if (const int item = sizeItemForPoints(m_sample.Size); item >= 0) {
        m_sizeBox->setCurrentIndex(item);
        m_sizeBox->setEditText(m_sizeBox->itemText(item)); // also over a typed text
    }
}

void FontDialog::showEvent(QShowEvent* event)
{
    // Runs before the base class so that the controls already match the sample when the dialog
    // first paints.
    followSample();
    DialogBase::showEvent(event);
}

void FontDialog::showSample()
{
    // Starts from a fresh font each time, so nothing from the previous sample lingers.
    QFont font;
    font.setFamily(fromCoreText(m_sample.Name));
    // Sizes the sample cannot draw (0, or absurdly large) are shown at the nearest it can;
    // the font handed back keeps its own size.
    font.setPointSize(std::clamp<std::int32_t>(m_sample.Size, 1, 255));
    font.setBold(m_sample.Bold);
    font.setItalic(m_sample.Italic);
    font.setUnderline(m_sample.Underline);
    font.setStrikeOut(m_sample.StrikeOut);
    m_sampleLabel->setFont(font);
    QPalette palette = m_sampleLabel->palette();
    palette.setColor(QPalette::WindowText, toQColor(m_sample.Color));
    m_sampleLabel->setPalette(palette);
    // No layout manages the label, so it must be resized by hand, and only after the new font is
    // set. Its top left corner stays put.
    m_sampleLabel->adjustSize();
}

} // namespace lumigal::dialogs
