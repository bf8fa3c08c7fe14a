/*
 * Lets the user put together a font by changing a working copy, sample_, and shows the result in a
 * small preview. Each control's handler writes its one field of sample_ and calls ShowSample(),
 * which rebuilds the preview from the whole copy. In the other direction, FormShow() sets the
 * style boxes and size text from sample_ at each showing, while the face list is set separately
 * through SetListFace(). Cancel only closes the dialog and does not undo changes to sample_, so a
 * caller must take the font only after OK.
 */
#include "dialogs/FontSelectDialog.h"

#include "dialogs/ColorConvert.h"
#include "dialogs/FontSizeItems.h"
#include "dialogs/GradientBackdrop.h"
#include "dialogs/InlineTitleGroupBox.h"
#include "dialogs/PalettePicture.h"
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

namespace lumigal {

namespace {

    // The mark beside every entry of the font list: the list holds outline fonts only.
    QIcon OutlineFontMark()
    {
        QPixmap mark(16, 16);
        // Clears the undefined content of a new pixmap; without it, random pixels could surround
        // the letters.
        mark.fill(Qt::transparent);
        QPainter painter(&mark);
        QFont font(QStringLiteral("Liberation Serif"));
        font.setPixelSize(11);
        font.setBold(true);
        painter.setFont(font);
        // Grey goes down first, then black shifted by three pixels both ways. Swapping the two
        // would put the grey letter over the black one.
        painter.setPen(QColor(0x80, 0x80, 0x80));
        painter.drawText(QRect(1, 1, 12, 12), Qt::AlignCenter, QStringLiteral("T"));
        painter.setPen(QColor(0x00, 0x00, 0x00));
        painter.drawText(QRect(4, 4, 12, 12), Qt::AlignCenter, QStringLiteral("T"));
        return QIcon(mark);
    }

    // A style box whose caption "TEXT" shows the style it sets.
    QCheckBox* StyleBox(QWidget* parent, void (QFont::*setStyle)(bool))
    {
        // The parent is the group box, so the positions given later in PlaceControls() count from
        // the group's corner, not the dialog's.
        auto* box = new QCheckBox(QStringLiteral("TEXT"), parent);
        QFont font = DialogBase::DialogFont();
        (font.*setStyle)(true);
        box->setFont(font);
        return box;
    }

} // namespace

// GroupBox_Schrifstil and Panel1 are used as parents further down this list, so the class must
// declare them before their children; declaration order, not the order written here, decides.
// Label1 is made after BI_GradientButton1 to lie above it.
TFontAuswahlDialog::TFontAuswahlDialog(QWidget* parent, const QStringList& families)
    : DialogBase(parent, QStringLiteral("Font selection"), QSize(477, 162))
    , Bevel1(Named(new QFrame(this), "Bevel1"))
    , Image1(Named(new PalettePicture(this), "Image1"))
    , OKBtn(Named(new QPushButton(QStringLiteral("OK"), this), "OKBtn"))
    , CancelBtn(Named(new QPushButton(QStringLiteral("Cancel"), this), "CancelBtn"))
    , FontComboBox_(Named(new QComboBox(this), "FontComboBox_"))
    , ComboBox_fontsize(Named(new QComboBox(this), "ComboBox_fontsize"))
    , GroupBox_Schrifstil(Named(new InlineTitleGroupBox(QStringLiteral("Font attribute"), this), "GroupBox_Schrifstil"))
    , check_bold(Named(StyleBox(GroupBox_Schrifstil, &QFont::setBold), "check_bold"))
    , check_italic(Named(StyleBox(GroupBox_Schrifstil, &QFont::setItalic), "check_italic"))
    , check_underline(Named(StyleBox(GroupBox_Schrifstil, &QFont::setUnderline), "check_underline"))
    , check_strike(Named(StyleBox(GroupBox_Schrifstil, &QFont::setStrikeOut), "check_strike"))
    , Panel1(Named(new QFrame(this), "Panel1"))
    , BI_GradientButton1(Named(new GradientBackdrop(Panel1), "BI_GradientButton1"))
    , Label1(Named(new QLabel(Panel1), "Label1"))
{
    // Placing comes before connecting: it fills the lists while no handler listens, and it makes
    // the size box editable, without which lineEdit() would be null in ConnectHandlers().
    PlaceControls(families);
    ConnectHandlers();
    ShowSample();
}

void TFontAuswahlDialog::PlaceControls(const QStringList& families)
{
    Bevel1->setFrameStyle(QFrame::Box | QFrame::Sunken);
    Bevel1->setGeometry(8, 8, 381, 145);
    // Keeps the frame behind its siblings, since its rectangle encloses the picture, lists, styles
    // and preview.
    Bevel1->lower();
    Image1->move(16, 16);
    OKBtn->setGeometry(395, 8, 75, 25);
    OKBtn->setDefault(true);
    CancelBtn->setGeometry(395, 40, 75, 25);

    QFont listFont(QStringLiteral("Arial"));
    listFont.setPointSize(8);
    FontComboBox_->setFont(listFont);
    FontComboBox_->setGeometry(92, 84, 209, 21);
    const QIcon mark = OutlineFontMark();
    for (const QString& family : families)
        FontComboBox_->addItem(mark, family);
    // Undoes the automatic selection of the first family added, so the list does not suggest a
    // face the sample does not have.
    FontComboBox_->setCurrentIndex(-1);

    // Free typing without completion: only what the user typed counts, and only when it is
    // exactly one of the items.
    ComboBox_fontsize->setEditable(true);
    // Has to follow setEditable(true), which creates the line edit and its default completer. The
    // insert policy then keeps the items exactly as filled below.
    ComboBox_fontsize->setCompleter(nullptr);
    ComboBox_fontsize->setInsertPolicy(QComboBox::NoInsert);
    // The text is passed with its length, so it need not end in a zero. The box keeps the table's
    // order, on which FormShow() depends when it selects by index.
    for (const FontSizeItem& item : FontSizeItems)
        ComboBox_fontsize->addItem(QString::fromUtf8(item.Text.data(), qsizetype(item.Text.size())));
    ComboBox_fontsize->setCurrentIndex(0);
    ComboBox_fontsize->setGeometry(304, 84, 77, 21);

    GroupBox_Schrifstil->setGeometry(92, 108, 289, 37);
    check_bold->setGeometry(8, 12, 61, 17);
    check_italic->setGeometry(80, 11, 61, 17);
    check_underline->setGeometry(152, 11, 53, 17);
    check_strike->setGeometry(224, 11, 53, 17);

    Panel1->setGeometry(16, 84, 73, 61);
    BI_GradientButton1->setGeometry(0, 0, 73, 61);
    Label1->setText(QStringLiteral("SampleText\nSampleText\nSampleText\nSampleText"));
    Label1->setAttribute(Qt::WA_TranslucentBackground);
    Label1->move(12, 1);
}

void TFontAuswahlDialog::ConnectHandlers()
{
    connect(Image1, &PalettePicture::mouseDown, this, &TFontAuswahlDialog::Image1MouseDown);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // Fires for selections made by code too, so the handler itself checks whether the dialog is
    // visible.
    connect(FontComboBox_, &QComboBox::currentIndexChanged, this, &TFontAuswahlDialog::FontComboBox_Change);
    // A choice from the list and every edit by the user; a text set by code raises neither.
    connect(ComboBox_fontsize, &QComboBox::textActivated, this, &TFontAuswahlDialog::ComboBox_fontsizeChange);
    connect(ComboBox_fontsize->lineEdit(), &QLineEdit::textEdited, this, &TFontAuswahlDialog::ComboBox_fontsizeChange);
    connect(check_bold, &QCheckBox::toggled, this, &TFontAuswahlDialog::check_boldClick);
    connect(check_italic, &QCheckBox::toggled, this, &TFontAuswahlDialog::check_italicClick);
    connect(check_underline, &QCheckBox::toggled, this, &TFontAuswahlDialog::check_underlineClick);
    connect(check_strike, &QCheckBox::toggled, this, &TFontAuswahlDialog::check_strikeClick);
}

// Takes over all fields at once, but only the preview follows immediately; style boxes and size
// text wait for the next FormShow().
void TFontAuswahlDialog::SetSampleFont(const FontSpec& font)
{
    sample_ = font;
    ShowSample();
}

void TFontAuswahlDialog::SetListFace(const QString& face)
{
    // The match ignores case. With no match the index is -1, which deselects instead of keeping
    // the previous face.
    FontComboBox_->setCurrentIndex(FontComboBox_->findText(face, Qt::MatchFixedString));
}

void TFontAuswahlDialog::Image1MouseDown(Qt::MouseButton, int x, int y)
{
    sample_.Color = PaletteColorAt(x, y);
    ShowSample();
}

void TFontAuswahlDialog::FontComboBox_Change()
{
    // While hidden, a selection comes from code and must not replace the sample's name, which may
    // not be in the list at all. An index of -1 has no text worth storing.
    if (!isVisible() || FontComboBox_->currentIndex() < 0)
        return;
    // toStdString() produces UTF-8 and ShowSample() reads it back as UTF-8, so names with
    // non-ASCII letters survive.
    sample_.Name = FontComboBox_->currentText().toStdString();
    ShowSample();
}

void TFontAuswahlDialog::ComboBox_fontsizeChange()
{
    // The result is empty unless the text is recognised, so intermediate keystrokes leave both
    // size and preview alone.
    if (const auto points = PointsForSizeText(ComboBox_fontsize->currentText().toStdString())) {
        sample_.Size = *points;
        ShowSample();
    }
}

void TFontAuswahlDialog::check_boldClick()
{
    // Reads the box instead of inverting the field, so calls caused by FormShow() are harmless;
    // the three handlers below follow the same rule.
    sample_.Bold = check_bold->isChecked();
    ShowSample();
}

void TFontAuswahlDialog::check_italicClick()
{
    sample_.Italic = check_italic->isChecked();
    ShowSample();
}

void TFontAuswahlDialog::check_underlineClick()
{
    sample_.Underline = check_underline->isChecked();
    ShowSample();
}

void TFontAuswahlDialog::check_strikeClick()
{
    sample_.StrikeOut = check_strike->isChecked();
    ShowSample();
}

void TFontAuswahlDialog::FormShow()
{
    // A box whose state changes here calls its handler, which stores the value just read from
    // sample_ and redraws the preview. Each handler touches only its own field, so the order of
    // these four lines is free.
    check_bold->setChecked(sample_.Bold);
    check_italic->setChecked(sample_.Italic);
    check_underline->setChecked(sample_.Underline);
    check_strike->setChecked(sample_.StrikeOut);
    // The text only: a 9-point sample shows "2 (10 pt)" and stays 9 points.
    if (const int item = SizeItemForPoints(sample_.Size); item >= 0) {
        // Neither call raises the signals connected for the size box, so the sample keeps its
        // exact size. If no item fits, the box keeps its earlier text.
        ComboBox_fontsize->setCurrentIndex(item);
        ComboBox_fontsize->setEditText(ComboBox_fontsize->itemText(item)); // also over a typed text
    }
}

void TFontAuswahlDialog::showEvent(QShowEvent* event)
{
    // The controls are updated first, so the dialog does not appear with the state of its last
    // use.
    FormShow();
    DialogBase::showEvent(event);
}

void TFontAuswahlDialog::ShowSample()
{
    // Built anew so that a style switched off in the sample cannot survive from the last preview.
    QFont font;
    font.setFamily(QString::fromStdString(sample_.Name));
    // Sizes the sample cannot draw (0, or absurdly large) are shown at the nearest it can;
    // the font handed back keeps its own size.
    font.setPointSize(std::clamp<std::int32_t>(sample_.Size, 1, 255));
    font.setBold(sample_.Bold);
    font.setItalic(sample_.Italic);
    font.setUnderline(sample_.Underline);
    font.setStrikeOut(sample_.StrikeOut);
    Label1->setFont(font);
    // Changes a copy of the label's palette, so every role except the text colour is kept.
    QPalette palette = Label1->palette();
    palette.setColor(QPalette::WindowText, ToQColor(sample_.Color));
    Label1->setPalette(palette);
    // The needed size depends on the font, so this has to come after setFont(); otherwise a larger
    // sample would be cut off at the old label size.
    Label1->adjustSize();
}

} // namespace lumigal
