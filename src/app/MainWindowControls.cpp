// SPDX-License-Identifier: MIT
// Building the main window's controls at their pixel places, and their keyboard order.
#include "app/MainWindow.h"

#include "app/CaptionFit.h"
#include "app/ColorPanel.h"
#include "app/DirectoryListBox.h"
#include "app/DriveComboBox.h"
#include "app/FileNameEdit.h"
#include "app/SpinEdit.h"
#include "dialogs/DialogBase.h"
#include "dialogs/WebOptionsDialog.h"
#include "settings/ImageFormats.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace lumigal::app {
namespace {

// Builds the controls of the main window in code instead of from a form file. Small helpers create
// a widget under a parent, give it an object name and fixed pixel geometry, and hand it back
// typed, so that the MainWindow methods can keep it in a member. The creating methods run first;
// the tab chain and the caption fitting then work on the finished members. A control stays
// disabled at creation where the enabling rules in the window's handlers switch it on later. The
// format check boxes are split between this window and the web options dialog, but are kept in one
// list that runs parallel to ImageFormats.
const char* const HtmlFilter = "HTML-files (*.htm;*.html)|*.htm;*.html|All Files (*.*)|*.*";
// Text and patterns alternate, separated by "|", with ";" between the patterns of one entry. The
// list is written out by hand, so a new entry in ImageFormats does not appear here by itself.
const char* const ImageFilter = "Images (*.jpg;*.jpeg;*.gif;*.png)|*.jpg;*.jpeg;*.gif;*.png|All Files (*.*)|*.*";

// Returns the widget under its concrete type, so a call can create, place and assign in one
// expression. The place is relative to the parent: a box at 4, 16 in a group at 6, 4 appears at
// 10, 20 in the window. The widget must not be null; its Qt parent owns and deletes it.
template <typename Widget> Widget* place(Widget* widget, const char* name, int left, int top, int width, int height)
{
    widget->setObjectName(QLatin1String(name));
    widget->setGeometry(left, top, width, height);
    return widget;
}

// The caption is decoded as UTF-8 but the object name as Latin-1, here and in the helpers below,
// so object names should stay plain ASCII.
QGroupBox* group(QWidget* parent, const char* name, const char* caption, int left, int top, int width, int height)
{
    return place(new QGroupBox(QString::fromUtf8(caption), parent), name, left, top, width, height);
}

QCheckBox* checkBox(QWidget* parent, const char* name, const char* caption, int left, int top, int width, int height)
{
    return place(new QCheckBox(QString::fromUtf8(caption), parent), name, left, top, width, height);
}

QPushButton* button(QWidget* parent, const char* name, const char* caption, int left, int top, int width, int height,
    bool enabled = true)
{
    auto* button = place(new QPushButton(QString::fromUtf8(caption), parent), name, left, top, width, height);
    button->setEnabled(enabled);
    // In a QDialog a push button is auto-default from the start, and Enter could press it while it
    // has the focus. Switching that off leaves Enter without such a side effect.
    button->setAutoDefault(false);
    return button;
}

QLabel* label(QWidget* parent, const char* name, const char* caption, int left, int top, int width, int height)
{
    return place(new QLabel(QString::fromUtf8(caption), parent), name, left, top, width, height);
}

QLineEdit* textEdit(QWidget* parent, const char* name, int left, int top, int width, int height, bool enabled = true)
{
    auto* edit = place(new QLineEdit(parent), name, left, top, width, height);
    edit->setEnabled(enabled);
    return edit;
}

// The value comes with the other start values (MainWindow::showOptions).
SpinEdit* spin(QWidget* parent, const char* name, NumberRange range, int step, int left, int top, int width, int height,
    bool enabled)
{
    auto* spin = place(new SpinEdit(range.Min, range.Max, step, range.Min, parent), name, left, top, width, height);
    spin->setEnabled(enabled);
    return spin;
}

} // namespace

// The order matters: the tab chain and the caption fitting read the member pointers, so both come
// after the three methods that create the controls. A new control has to be created before
// setKeyboardOrder() if it is to be part of either.
void MainWindow::createControls()
{
    createTopLevel();
    createDirectoryGroup();
    createOptionGroups();
    createHistoryMenu();
    setKeyboardOrder();
    fitWindowFont();
}

void MainWindow::createTopLevel()
{
    m_extensionsGroup = group(this, "GroupBox1", "Fileextensions", 6, 4, 79, 82);
    // Needs m_extensionsGroup, the parent of the boxes it creates.
    createFormatBoxes();

    m_outputGroup = group(this, "GroupBox2", "Outputfile", 90, 4, 178, 40);
    m_outputEdit = place(new FileNameEdit(dialogs::FileDialogKind::Save, QStringLiteral("Name of HTML-file"),
                             QLatin1String(HtmlFilter), 21, m_outputGroup),
        "FilenameEdit1", 8, 16, 165, 19);

    m_patternGroup = group(this, "GroupBox3", "Backgroundpattern", 90, 49, 178, 40);
    m_patternEdit = place(new FileNameEdit(dialogs::FileDialogKind::Open, QStringLiteral("Name of backgroundpattern"),
                              QLatin1String(ImageFilter), 19, m_patternGroup),
        "FilenameEdit2", 8, 16, 165, 19);

    m_countCaption = label(this, "Label1", "Count:", 8, 86, 31, 13);
    m_countLabel = label(this, "Label2", "0", 78, 86, 6, 13);
    m_countLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Sets text and geometry together. The right edge is fixed at 84, so a width of 6 gives the
    // left edge 78 used above, and a wider number starts further left.
    showCount(0);

    m_createButton = button(this, "b_datei_erstellen", "Create file", 8, 370, 120, 25);
    m_viewButton = button(this, "b_datei_anzeigen", "View file", 144, 370, 120, 25);
    m_infoButton = button(this, "b_info", "Info", 8, 398, 120, 25);
    m_exitButton = button(this, "b_exit", "Exit", 144, 398, 120, 25);
    // Below everything of the established layout, so that no control moves.
    m_modernBox = checkBox(this, "check_modern", "Modern page (HTML5, phone-ready, UTF-8)", 8, 475, 300, 17);
    m_modernBox->setToolTip(QStringLiteral("Write an HTML5 page in UTF-8 with a responsive grid, lazy loading and "
                                           "relative links, instead of the classic page"));
    m_webOptionsButton = button(this, "b_weboptions", "Web options...", 320, 472, 110, 23);
    // Starts empty. showRunSummary() shortens its text to this width and puts the full text in the
    // tooltip, so a narrower label cuts more of the message.
    m_statusLabel = label(this, "label_status", "", 8, 494, 456, 17);
}

// Fills m_formatBoxes with one entry for each element of ImageFormats, in the same order;
// formatBox() and fitWindowFont() rely on equal indexes. The dialog is created first because the
// loop looks up boxes in it.
void MainWindow::createFormatBoxes()
{
    // The later formats' boxes are rows of the web options dialog.
    m_webOptions = new dialogs::WebOptionsDialog(this);
    // Counts just the boxes placed in this window, so formats that live in the dialog leave no
    // gap. The rows start at 16, 32, 48 and 64; the fourth ends at 80 in a group 82 high, so a
    // fifth would not fit.
    int established = 0;
    for (const ImageFormat& format : ImageFormats) {
        // "cb_jpg": the name of the box of "*.jpg".
        const std::string name = "cb_" + std::string(format.Pattern.substr(2));
        const std::string caption(format.Caption);
        // findChild() matches the object name exactly and returns null if there is no such box, so
        // the dialog must name its boxes by the same "cb_" rule.
        QCheckBox* box = format.Established
            ? checkBox(m_extensionsGroup, name.c_str(), caption.c_str(), 4, 16 + 16 * established++, 60, 16)
            : m_webOptions->findChild<QCheckBox*>(QString::fromStdString(name));
        m_formatBoxes.push_back(box);
    }
}

QCheckBox* MainWindow::formatBox(bool GalleryOptions::*enabled) const
{
    // The distance from the start of the table is the index: the third format gives 2. This holds
    // because imageFormat() refers to an element of ImageFormats itself; a reference to a copy
    // would make the subtraction meaningless.
    return m_formatBoxes[static_cast<std::size_t>(&imageFormat(enabled) - ImageFormats.data())];
}

void MainWindow::createDirectoryGroup()
{
    m_directoryGroup = group(this, "GroupBox6", "Imagedirectory", 6, 100, 262, 265);
    m_directoryList = place(new DirectoryListBox(m_directoryGroup), "DirectoryListBox1", 4, 15, 254, 210);
    // Takes the directory list as an argument, so the list has to be created first.
    m_driveBox = place(new DriveComboBox(m_directoryList, m_directoryGroup), "DriveComboBox1", 4, 226, 254, 19);
    m_subdirsBox = checkBox(m_directoryGroup, "check_subdir", "Including subdirs", 8, 246, 155, 17);
}

// Each option group lies inside m_optionsGroup, so offsets add up: the width spin box at 102 in a
// group at 5 in the frame at 270 starts at 377 in the window. Moving the frame moves them all.
void MainWindow::createOptionGroups()
{
    m_optionsGroup = group(this, "Optionen", "Options", 270, 4, 196, 421);

    m_arrangeGroup = group(m_optionsGroup, "GroupBox7", "Arrange", 5, 14, 88, 56);
    m_columnsSpin = spin(m_arrangeGroup, "sp_spalten", ColumnRange, 1, 3, 14, 40, 21, true);
    m_columnsLabel = label(m_arrangeGroup, "Label6", "Columns", 44, 16, 40, 13);
    m_centerBox = checkBox(m_arrangeGroup, "CheckBox_center", "Center", 4, 36, 70, 17);

    m_colorGroup = group(m_optionsGroup, "GroupBox4", "Backgroundcolor", 96, 14, 94, 56);
    m_colorPanel = place(new ColorPanel(m_colorGroup), "color_panel", 2, 15, 90, 15);
    // onColorClicked() passes this state to the colour choice when the panel is clicked.
    m_webSafeBox = checkBox(m_colorGroup, "Check216", "216 Colors", 4, 36, 80, 13);

    m_sizeGroup = group(m_optionsGroup, "GroupBox5", "Adjust size / Thumbnails", 5, 74, 186, 83);
    m_widthBox = checkBox(m_sizeGroup, "check_width", "Adjust width", 4, 19, 92, 17);
    // Disabled to match its check box, which is unticked when new; onWidthToggled() enables it.
    m_widthSpin = spin(m_sizeGroup, "rxSpin_width", PixelRange, 10, 102, 15, 51, 21, false);
    m_widthUnitLabel = label(m_sizeGroup, "Label4", "Pixels", 155, 19, 27, 13);
    m_heightBox = checkBox(m_sizeGroup, "check_height", "Adjust height", 4, 40, 92, 17);
    m_heightSpin = spin(m_sizeGroup, "RxSpin_height", PixelRange, 10, 102, 36, 51, 21, false);
    m_heightUnitLabel = label(m_sizeGroup, "label5", "Pixels", 155, 40, 27, 13);
    m_previewBox = checkBox(m_sizeGroup, "check_preview", "Use link to original image", 4, 60, 169, 17);

    m_captionGroup = group(m_optionsGroup, "GroupBox9", "Caption of page", 5, 160, 186, 75);
    m_pageCaptionBox = checkBox(m_captionGroup, "Cb_pageCaption", "Caption", 4, 18, 65, 17);
    m_pageCaptionEdit = textEdit(m_captionGroup, "Edit_pagecaption", 80, 14, 101, 21);
    m_hideDirBox = checkBox(m_captionGroup, "Check_hidedir", "Hide image directoryname", 4, 36, 172, 17);
    m_captionFontBox = checkBox(m_captionGroup, "Check_FontHard3", "Change font", 4, 56, 97, 17);
    m_captionFontButton = button(m_captionGroup, "Button_Font_anpassen3", "Select", 108, 53, 72, 18, false);

    m_descriptionGroup = group(m_optionsGroup, "GroupBox10", "Imagedescription", 5, 236, 186, 72);
    m_hideNameBox = checkBox(m_descriptionGroup, "check_hideimagename", "Hide image name", 4, 16, 169, 17);
    m_hideSizeBox = checkBox(m_descriptionGroup, "check_hideimagesize", "Hide image size", 4, 34, 161, 17);
    m_imageFontBox = checkBox(m_descriptionGroup, "Check_FontHard1", "Change font", 4, 54, 97, 16);
    m_imageFontButton = button(m_descriptionGroup, "Button_Font_anpassen1", "Select", 108, 51, 72, 18, false);

    m_pagingGroup = group(m_optionsGroup, "GroupBox_morethanoneside", "Multipage presentment", 5, 310, 186, 105);
    m_pagingBox = checkBox(m_pagingGroup, "check_ImagesPerFile", "Images per page", 4, 16, 97, 17);
    m_amountSpin = spin(m_pagingGroup, "RxSpin_ImagesPerFile", AmountRange, 1, 128, 12, 53, 21, false);
    m_previousTextBox = checkBox(m_pagingGroup, "Check_PrevText", "Turn over \"<<--\"", 4, 40, 93, 17);
    // Needs two ticks to be enabled: its own box and "Images per page". Unticking either disables
    // it again.
    m_previousTextEdit = textEdit(m_pagingGroup, "Edit_prevText", 104, 36, 77, 21, false);
    m_nextTextBox = checkBox(m_pagingGroup, "Check_NextText", "Turn over \"-->>\"", 4, 64, 93, 17);
    m_nextTextEdit = textEdit(m_pagingGroup, "Edit_nextText", 104, 60, 77, 21, false);
    m_navigationFontBox = checkBox(m_pagingGroup, "Check_FontHard2", "Change font", 4, 84, 97, 17);
    m_navigationFontButton = button(m_pagingGroup, "Button_Font_anpassen2", "Select", 108, 83, 72, 18, false);

    // Below everything else, so that no classic control moves.
    m_thumbnailsGroup = group(this, "GroupBox_thumbnails", "Thumbnail files", 6, 428, 460, 42);
    m_thumbnailsBox = checkBox(m_thumbnailsGroup, "check_thumbnails", "Create thumbnails", 8, 18, 130, 17);
    m_thumbnailSizeLabel = label(m_thumbnailsGroup, "label_thumbnailSize", "Longest edge", 150, 20, 70, 13);
    // Enabled while "Create thumbnails" is ticked and neither width nor height is adjusted.
    m_thumbnailSizeSpin = spin(m_thumbnailsGroup, "spin_thumbnailSize", ThumbnailSizeRange, 10, 226, 15, 57, 21, false);
    m_thumbnailsUnitLabel = label(m_thumbnailsGroup, "label_thumbnailPixels", "Pixels", 288, 20, 40, 13);
}

// Each room counts from the control's own left edge: "Adjust width" starts at 4 and its spin box
// at 102, which leaves 98. The numbers are not derived from the layout, so moving a control means
// changing its entry too.
void MainWindow::fitWindowFont()
{
    // How far each caption may reach: up to the next control or the edge of its group.
    std::vector<CaptionRoom> rooms = {
        { m_countCaption, 45 },
        { m_subdirsBox, 250 },
        { m_columnsLabel, 42 },
        { m_centerBox, 82 },
        { m_webSafeBox, 88 },
        { m_widthBox, 98 },
        { m_heightBox, 98 },
        { m_widthUnitLabel, 30 },
        { m_heightUnitLabel, 30 },
        { m_previewBox, 180 },
        { m_pageCaptionBox, 76 },
        { m_hideDirBox, 180 },
        { m_captionFontBox, 104 },
        { m_hideNameBox, 180 },
        { m_hideSizeBox, 180 },
        { m_imageFontBox, 104 },
        { m_pagingBox, 124 },
        { m_previousTextBox, 100 },
        { m_nextTextBox, 100 },
        { m_navigationFontBox, 104 },
        { m_thumbnailsBox, 140 },
        { m_thumbnailSizeLabel, 74 },
        { m_thumbnailsUnitLabel, 60 },
    };
    // Boxes in the web options dialog are left out, as they are not laid out here. A room of 73
    // from 4 ends at 77, just inside the group's width of 79.
    for (std::size_t i = 0; i < ImageFormats.size(); ++i)
        if (ImageFormats[i].Established)
            rooms.push_back({ m_formatBoxes[i], 73 });
    fitCaptions(*this, dialogs::DialogBase::dialogFont(), rooms);
    // Measures the number again, since its width depends on the font; the count is read back from
    // the label's own text.
    showCount(m_countLabel->text().toLongLong());
}

// Tab order otherwise follows creation, which differs here: "Exit" comes before "Info", and the
// size spin boxes before their check boxes. The formats named must have their boxes in this
// window, because Qt links only widgets of the same window.
void MainWindow::setKeyboardOrder()
{
    // The keyboard order: the top level in its order, each group's controls in theirs, the
    // option groups from "Arrange" to "Caption of page".
    std::vector<QWidget*> order = {
        formatBox(&GalleryOptions::JPG), formatBox(&GalleryOptions::GIF), formatBox(&GalleryOptions::PNG),
        formatBox(&GalleryOptions::JPEG), // "Fileextensions"
        m_outputEdit, m_patternEdit, // "Outputfile", "Backgroundpattern"
        m_createButton, m_viewButton, m_exitButton, m_infoButton, //
        m_directoryList, m_driveBox, m_subdirsBox, // "Imagedirectory"
        m_columnsSpin, m_centerBox, // "Arrange"
        m_colorPanel, m_webSafeBox, // "Backgroundcolor"
        m_widthSpin, m_heightSpin, m_widthBox, m_heightBox, m_previewBox, // "Adjust size / Thumbnails"
        m_amountSpin, m_pagingBox, m_previousTextBox, m_nextTextBox, m_previousTextEdit, m_nextTextEdit,
        m_navigationFontBox, m_navigationFontButton, // "Multipage presentment"
        m_hideNameBox, m_hideSizeBox, m_imageFontBox, m_imageFontButton, // "Imagedescription"
        m_pageCaptionBox, m_pageCaptionEdit, m_hideDirBox, m_captionFontBox, m_captionFontButton, // "Caption of page"
        m_thumbnailsBox, m_thumbnailSizeSpin, // "Thumbnail files"
        m_modernBox, m_webOptionsButton, // "Modern page"
    };
    // Links neighbours from front to back, A to B and then B to C, so that each call extends the
    // chain. Writing i + 1 < size() avoids the wrap-around that size() - 1 would give for an empty
    // list.
    for (std::size_t i = 0; i + 1 < order.size(); ++i)
        QWidget::setTabOrder(order[i], order[i + 1]);
}

} // namespace lumigal::app
