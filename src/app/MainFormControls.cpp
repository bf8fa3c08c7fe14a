// Building the main window's controls at their pixel places, and their keyboard order.
#include "app/MainForm.h"

#include "app/CaptionFit.h"
#include "app/ColorPanel.h"
#include "app/DirectoryListBox.h"
#include "app/DriveComboBox.h"
#include "app/FilenameEdit.h"
#include "app/RxSpinEdit.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace lumigal::app {
namespace {

// Builds the main window's controls and gives them their first state, before any settings are
// applied. CreateControls runs the steps: controls are created group by group through small
// helpers that all end in Place, then the history menu is made, the Tab chain is set and the
// captions are fitted to the window font. The later steps work on the member pointers that the
// earlier ones fill, so a control must exist before SetTabOrder or FitWindowFont names it. Qt's
// parent links own the widgets; the members only point at them.
const char* const HtmlFilter = "HTML-files (*.htm;*.html)|*.htm;*.html|All Files (*.*)|*.*";
const char* const ImageFilter = "Images (*.jpg;*.jpeg;*.gif;*.png)|*.jpg;*.jpeg;*.gif;*.png|All Files (*.*)|*.*";

// Returns the widget it was given, with its own type, so that a control can be created, named,
// placed and stored in its member in one expression.
template <typename Widget> Widget* Place(Widget* widget, const char* name, int left, int top, int width, int height)
{
    widget->setObjectName(QLatin1String(name));
    // The position counts from the parent's upper left corner, not the window's. GroupBox7 at (5,
    // 14) inside Optionen at (270, 4) therefore lands at (275, 18) in the window, and moving a
    // group moves all it holds.
    widget->setGeometry(left, top, width, height);
    return widget;
}

QGroupBox* Group(QWidget* parent, const char* name, const char* caption, int left, int top, int width, int height)
{
    return Place(new QGroupBox(QString::fromUtf8(caption), parent), name, left, top, width, height);
}

QCheckBox* CheckBox(QWidget* parent, const char* name, const char* caption, int left, int top, int width, int height,
    bool checked = false)
{
    auto* box = Place(new QCheckBox(QString::fromUtf8(caption), parent), name, left, top, width, height);
    // Nothing is connected to a box this new, so ticking it here runs no handler. Controls that
    // depend on the tick must be given a matching enabled state where they are created.
    box->setChecked(checked);
    return box;
}

QPushButton* Button(QWidget* parent, const char* name, const char* caption, int left, int top, int width, int height,
    bool enabled = true)
{
    auto* button = Place(new QPushButton(QString::fromUtf8(caption), parent), name, left, top, width, height);
    button->setEnabled(enabled);
    // Inside a QDialog an auto-default button answers Enter even while another control has the
    // focus, and some styles give it a wider frame. Switching it off keeps both effects out.
    button->setAutoDefault(false);
    return button;
}

QLabel* Label(QWidget* parent, const char* name, const char* caption, int left, int top, int width, int height)
{
    return Place(new QLabel(QString::fromUtf8(caption), parent), name, left, top, width, height);
}

// Pass enabled as false for an edit whose check box starts without a tick, as Edit_prevText and
// Edit_nextText do.
QLineEdit* TextEdit(
    QWidget* parent, const char* name, const char* text, int left, int top, int width, int height, bool enabled = true)
{
    auto* edit = Place(new QLineEdit(QString::fromUtf8(text), parent), name, left, top, width, height);
    edit->setEnabled(enabled);
    return edit;
}

// The range, step and start value come before the four geometry numbers. All eight are plain ints,
// so swapped arguments still compile. The enabled state has no default here: each call has to
// state it.
TRxSpinEdit* Spin(QWidget* parent, const char* name, int min, int max, int step, int value, int left, int top,
    int width, int height, bool enabled)
{
    auto* spin = Place(new TRxSpinEdit(min, max, step, value, parent), name, left, top, width, height);
    spin->setEnabled(enabled);
    return spin;
}

} // namespace

// FitWindowFont comes last because it lists controls from every group and measures the count label
// again with the final font. SetTabOrder likewise needs all groups to be complete.
void Tmainform::CreateControls()
{
    CreateTopLevel();
    CreateDirectoryGroup();
    CreateOptionGroups();
    CreateHistoryMenu();
    SetTabOrder();
    FitWindowFont();
}

void Tmainform::CreateTopLevel()
{
    GroupBox1 = Group(this, "GroupBox1", "Fileextensions", 6, 4, 79, 82);
    cb_jpg = CheckBox(GroupBox1, "cb_jpg", "*.JPG", 4, 16, 60, 16, true);
    cb_jpeg = CheckBox(GroupBox1, "cb_jpeg", "*.JPEG", 4, 32, 60, 16, true);
    cb_gif = CheckBox(GroupBox1, "cb_gif", "*.GIF", 4, 48, 60, 16, true);
    cb_png = CheckBox(GroupBox1, "cb_png", "*.PNG", 4, 64, 60, 16, true);

    GroupBox2 = Group(this, "GroupBox2", "Outputfile", 90, 4, 178, 40);
    FilenameEdit1 = Place(new TFilenameEdit(FileDialogKind::Save, QStringLiteral("Name of HTML-file"),
                              QLatin1String(HtmlFilter), 21, GroupBox2),
        "FilenameEdit1", 8, 16, 165, 19);
    // Only the output edit gets a file name here; the pattern edit below is left as its
    // constructor made it.
    FilenameEdit1->SetFileName(QStringLiteral("images.html"));

    GroupBox3 = Group(this, "GroupBox3", "Backgroundpattern", 90, 49, 178, 40);
    FilenameEdit2 = Place(new TFilenameEdit(FileDialogKind::Open, QStringLiteral("Name of backgroundpattern"),
                              QLatin1String(ImageFilter), 19, GroupBox3),
        "FilenameEdit2", 8, 16, 165, 19);

    Label1 = Label(this, "Label1", "Count:", 8, 86, 31, 13);
    // Left 78 plus width 6 gives a right edge of 84, the same edge that ShowCount keeps. If the
    // label is moved, the constants there have to follow.
    Label2 = Label(this, "Label2", "0", 78, 86, 6, 13);
    Label2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Needs Label2 to exist already: it sets the text and replaces the width above with a measured
    // one.
    ShowCount(0);

    b_datei_erstellen = Button(this, "b_datei_erstellen", "Create file", 8, 370, 120, 25);
    b_datei_anzeigen = Button(this, "b_datei_anzeigen", "View file", 144, 370, 120, 25);
    b_info = Button(this, "b_info", "Info", 8, 398, 120, 25);
    b_exit = Button(this, "b_exit", "Exit", 144, 398, 120, 25);
}

void Tmainform::CreateDirectoryGroup()
{
    GroupBox6 = Group(this, "GroupBox6", "Imagedirectory", 6, 100, 262, 265);
    // The list must be created before the drive box, whose constructor takes it as an argument.
    // The rows leave little slack: the list ends at 225, the drive box runs from 226 to 245 and
    // the check box from 246 to 263, in a group 265 high.
    DirectoryListBox1 = Place(new TDirectoryListBox(GroupBox6), "DirectoryListBox1", 4, 15, 254, 210);
    DriveComboBox1 = Place(new TDriveComboBox(DirectoryListBox1, GroupBox6), "DriveComboBox1", 4, 226, 254, 19);
    check_subdir = CheckBox(GroupBox6, "check_subdir", "Including subdirs", 8, 246, 155, 17);
}

// Below the top pair, the groups are stacked inside Optionen with gaps of one to three pixels: 74
// to 157, 160 to 235, 236 to 308 and 310 to 415, of a height of 421. Making one taller means
// moving all those under it.
void Tmainform::CreateOptionGroups()
{
    Optionen = Group(this, "Optionen", "Options", 270, 4, 196, 421);

    GroupBox7 = Group(Optionen, "GroupBox7", "Arrange", 5, 14, 88, 56);
    sp_spalten = Spin(GroupBox7, "sp_spalten", ColumnRange.Min, ColumnRange.Max, 1, 1, 3, 14, 40, 21, true);
    Label6 = Label(GroupBox7, "Label6", "Columns", 44, 16, 40, 13);
    CheckBox_center = CheckBox(GroupBox7, "CheckBox_center", "Center", 4, 36, 70, 17);

    GroupBox4 = Group(Optionen, "GroupBox4", "Backgroundcolor", 96, 14, 94, 56);
    color_panel = Place(new TColorPanel(GroupBox4), "color_panel", 2, 15, 90, 15);
    Check216 = CheckBox(GroupBox4, "Check216", "216 Colors", 4, 36, 80, 13);

    GroupBox5 = Group(Optionen, "GroupBox5", "Adjust size / Thumbnails", 5, 74, 186, 83);
    check_width = CheckBox(GroupBox5, "check_width", "Adjust width", 4, 19, 92, 17);
    // Starts disabled to match the unticked check_width; check_widthClick enables it later. The
    // arrows move in steps of 10 from a start of 100.
    rxSpin_width = Spin(GroupBox5, "rxSpin_width", PixelRange.Min, PixelRange.Max, 10, 100, 102, 15, 51, 21, false);
    Label4 = Label(GroupBox5, "Label4", "Pixels", 155, 19, 27, 13);
    check_height = CheckBox(GroupBox5, "check_height", "Adjust height", 4, 40, 92, 17);
    RxSpin_height = Spin(GroupBox5, "RxSpin_height", PixelRange.Min, PixelRange.Max, 10, 100, 102, 36, 51, 21, false);
    label5 = Label(GroupBox5, "label5", "Pixels", 155, 40, 27, 13);
    check_preview = CheckBox(GroupBox5, "check_preview", "Use link to original image", 4, 60, 169, 17);

    GroupBox9 = Group(Optionen, "GroupBox9", "Caption of page", 5, 160, 186, 75);
    // The one option box that starts ticked, so its edit on the next line is created enabled.
    Cb_pageCaption = CheckBox(GroupBox9, "Cb_pageCaption", "Caption", 4, 18, 65, 17, true);
    Edit_pagecaption = TextEdit(GroupBox9, "Edit_pagecaption", "Nice images", 80, 14, 101, 21);
    Check_hidedir = CheckBox(GroupBox9, "Check_hidedir", "Hide image directoryname", 4, 36, 172, 17);
    Check_FontHard3 = CheckBox(GroupBox9, "Check_FontHard3", "Change font", 4, 56, 97, 17);
    Button_Font_anpassen3 = Button(GroupBox9, "Button_Font_anpassen3", "Select", 108, 53, 72, 18, false);

    GroupBox10 = Group(Optionen, "GroupBox10", "Imagedescription", 5, 236, 186, 72);
    check_hideimagename = CheckBox(GroupBox10, "check_hideimagename", "Hide image name", 4, 16, 169, 17);
    check_hideimagesize = CheckBox(GroupBox10, "check_hideimagesize", "Hide image size", 4, 34, 161, 17);
    Check_FontHard1 = CheckBox(GroupBox10, "Check_FontHard1", "Change font", 4, 54, 97, 16);
    Button_Font_anpassen1 = Button(GroupBox10, "Button_Font_anpassen1", "Select", 108, 51, 72, 18, false);

    GroupBox_morethanoneside = Group(Optionen, "GroupBox_morethanoneside", "Multipage presentment", 5, 310, 186, 105);
    check_ImagesPerFile = CheckBox(GroupBox_morethanoneside, "check_ImagesPerFile", "Images per page", 4, 16, 97, 17);
    RxSpin_ImagesPerFile = Spin(GroupBox_morethanoneside, "RxSpin_ImagesPerFile", AmountRange.Min, AmountRange.Max, 1,
        12, 128, 12, 53, 21, false);
    // This box and Check_NextText are created enabled although paging starts off. They turn grey
    // once check_ImagesPerFileClick has run, by a toggle or through ApplyEnablingRules.
    Check_PrevText = CheckBox(GroupBox_morethanoneside, "Check_PrevText", "Turn over \"<<--\"", 4, 40, 93, 17);
    Edit_prevText = TextEdit(GroupBox_morethanoneside, "Edit_prevText", "Previous page", 104, 36, 77, 21, false);
    Check_NextText = CheckBox(GroupBox_morethanoneside, "Check_NextText", "Turn over \"-->>\"", 4, 64, 93, 17);
    Edit_nextText = TextEdit(GroupBox_morethanoneside, "Edit_nextText", "Next page", 104, 60, 77, 21, false);
    Check_FontHard2 = CheckBox(GroupBox_morethanoneside, "Check_FontHard2", "Change font", 4, 84, 97, 17);
    Button_Font_anpassen2 = Button(GroupBox_morethanoneside, "Button_Font_anpassen2", "Select", 108, 83, 72, 18, false);
}

// The numbers in the table are widths counted from each control's own left edge, not positions.
// check_width starts at 4 and its spin box at 102, which leaves 98; Check_FontHard3 starts at 4
// and its button at 108, which leaves 104. Moving a control or its neighbour means changing its
// number here as well.
void Tmainform::FitWindowFont()
{
    // How far each caption may reach: up to the next control or the edge of its group.
    const std::vector<CaptionRoom> rooms = {
        { cb_jpg, 73 },
        { cb_jpeg, 73 },
        { cb_gif, 73 },
        { cb_png, 73 },
        { Label1, 45 },
        { check_subdir, 250 },
        { Label6, 42 },
        { CheckBox_center, 82 },
        { Check216, 88 },
        { check_width, 98 },
        { check_height, 98 },
        { Label4, 30 },
        { label5, 30 },
        { check_preview, 180 },
        { Cb_pageCaption, 76 },
        { Check_hidedir, 180 },
        { Check_FontHard3, 104 },
        { check_hideimagename, 180 },
        { check_hideimagesize, 180 },
        { Check_FontHard1, 104 },
        { check_ImagesPerFile, 124 },
        { Check_PrevText, 100 },
        { Check_NextText, 100 },
        { Check_FontHard2, 104 },
    };
    // This is a copy, so the size set next does not change the application's own font.
    QFont windowFont = QApplication::font();
    // A size in points takes more pixels on a screen with a higher resolution setting, while the
    // controls stand at fixed pixel places. That is why captions can outgrow the widths they were
    // created with.
    windowFont.setPointSize(8);
    FitCaptions(*this, windowFont, rooms);
    // The count's width was measured before the font was fitted, so it is measured again. Reading
    // the number back from the label works because QString::number writes plain digits without
    // group separators.
    ShowCount(Label2->text().toLongLong());
}

// Tab order differs from what the eye sees: cb_jpeg comes after cb_png, b_exit before b_info, and
// the two size spin boxes before their check boxes. A new control needs an entry here, or its
// place in the chain follows from when it was created.
void Tmainform::SetTabOrder()
{
    // The keyboard order: the top level in its order, each group's controls in theirs, the
    // option groups from "Arrange" to "Caption of page".
    QWidget* const order[] = {
        cb_jpg, cb_gif, cb_png, cb_jpeg, // "Fileextensions"
        FilenameEdit1, FilenameEdit2, // "Outputfile", "Backgroundpattern"
        b_datei_erstellen, b_datei_anzeigen, b_exit, b_info, //
        DirectoryListBox1, DriveComboBox1, check_subdir, // "Imagedirectory"
        sp_spalten, CheckBox_center, // "Arrange"
        color_panel, Check216, // "Backgroundcolor"
        rxSpin_width, RxSpin_height, check_width, check_height, check_preview, // "Adjust size / Thumbnails"
        RxSpin_ImagesPerFile, check_ImagesPerFile, Check_PrevText, Check_NextText, Edit_prevText, Edit_nextText,
        Check_FontHard2, Button_Font_anpassen2, // "Multipage presentment"
        check_hideimagename, check_hideimagesize, Check_FontHard1, Button_Font_anpassen1, // "Imagedescription"
        Cb_pageCaption, Edit_pagecaption, Check_hidedir, Check_FontHard3, Button_Font_anpassen3, // "Caption of page"
    };
    // Each call puts the second widget right after the first, so the pairs must be linked from
    // front to back. Stopping when i + 1 reaches the size keeps order[i + 1] inside the array.
    for (std::size_t i = 0; i + 1 < std::size(order); ++i)
        QWidget::setTabOrder(order[i], order[i + 1]);
}

} // namespace lumigal::app
