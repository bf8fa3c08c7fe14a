// The main window's handlers: buttons, enabling rules and the directory history menu.
#include "app/MainForm.h"

#include "app/Application.h"
#include "app/ColorPanel.h"
#include "app/Desktop.h"
#include "app/DirectoryListBox.h"
#include "app/RunProgress.h"
#include "app/RxSpinEdit.h"
#include "dialogs/FontSelection.h"
#include "dialogs/InfoDialog.h"
#include "gallery/CreateGallery.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QUrl>

#include <algorithm>

namespace lumigal::app {
namespace {

// Connects the window's controls to their handlers and carries out what they ask for. The enabling
// handlers read the current ticks instead of a signal argument, so ApplyEnablingRules can call
// them directly to bring all dependent controls into line. "Create file" records the directory in
// m_history and then runs the gallery, with callbacks in m_run feeding the count label and the
// progress box; m_runActive turns away a second start meanwhile. "View file" later reads the
// page's name from the same m_run. The history menu is filled from m_history each time it opens.
QString FromNative(const std::string& path)
{
    // Decodes with Qt's file name encoding, the counterpart of the encodeName used when a
    // directory is recorded, so a path from the history names the same directory again.
    return QFile::decodeName(QByteArray::fromStdString(path));
}

/// A menu caption that shows text as it is ("&" is no mnemonic).
QString MenuCaption(const std::string& text)
{
    // A directory "R&D" becomes "R&&D", which the menu shows as "R&D". With a single "&" the sign
    // would vanish and the D would become a shortcut key.
    return FromNative(text).replace(QLatin1Char('&'), QLatin1String("&&"));
}

} // namespace

// Run this once, after the controls exist: a second call would connect everything again and run
// each handler twice per signal.
void Tmainform::ConnectHandlers()
{
    connect(b_datei_erstellen, &QPushButton::clicked, this, Guarded([this] { b_datei_erstellenClick(); }));
    connect(b_datei_anzeigen, &QPushButton::clicked, this, Guarded([this] { b_datei_anzeigenClick(); }));
    connect(b_info, &QPushButton::clicked, this, Guarded([this] { b_infoClick(); }));
    connect(b_exit, &QPushButton::clicked, this, Guarded([this] { b_exitClick(); }));

    // A box's handler runs whenever its state changes, by a click or by loading.
    connect(check_width, &QCheckBox::toggled, this, &Tmainform::check_widthClick);
    connect(check_height, &QCheckBox::toggled, this, &Tmainform::check_heightClick);
    connect(check_ImagesPerFile, &QCheckBox::toggled, this, &Tmainform::check_ImagesPerFileClick);
    connect(Check_PrevText, &QCheckBox::toggled, this, &Tmainform::Check_PrevTextClick);
    connect(Check_NextText, &QCheckBox::toggled, this, &Tmainform::Check_NextTextClick);
    connect(Cb_pageCaption, &QCheckBox::toggled, this, &Tmainform::Cb_pageCaptionClick);
    connect(Check_FontHard1, &QCheckBox::toggled, this, &Tmainform::Check_FontHard1Click);
    connect(Check_FontHard2, &QCheckBox::toggled, this, &Tmainform::Check_FontHard2Click);
    connect(Check_FontHard3, &QCheckBox::toggled, this, &Tmainform::Check_FontHard3Click);

    connect(color_panel, &TColorPanel::clicked, this, Guarded([this] { color_panelClick(); }));
    connect(Button_Font_anpassen1, &QPushButton::clicked, this, Guarded([this] { Button_Font_anpassen1Click(); }));
    connect(Button_Font_anpassen2, &QPushButton::clicked, this, Guarded([this] { Button_Font_anpassen2Click(); }));
    connect(Button_Font_anpassen3, &QPushButton::clicked, this, Guarded([this] { Button_Font_anpassen3Click(); }));

    connect(DirectoryListBox1, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        // For a scroll area the position is given in the viewport's coordinates, so it is mapped
        // from there; mapping from the list itself would be off by its frame. popup() returns at
        // once and the choice arrives later through the action's signal.
        PopupMenu_DirectoryListBox->popup(DirectoryListBox1->viewport()->mapToGlobal(pos));
    });
}

// The ten entry actions are made once and reused. Their first captions, "1" to "10", are
// placeholders that PopupMenu_DirectoryListBoxPopup overwrites before the menu is seen.
void Tmainform::CreateHistoryMenu()
{
    PopupMenu_DirectoryListBox = new QMenu(this);
    PopupMenu_DirectoryListBox->setObjectName(QStringLiteral("PopupMenu_DirectoryListBox"));
    DirHistory1 = PopupMenu_DirectoryListBox->addAction(QLatin1String(HistoryHeading));
    PopupMenu_DirectoryListBox->addSeparator();
    for (int k = 0; k < 10; ++k) {
        HistoryItems[k] = PopupMenu_DirectoryListBox->addAction(QString::number(k + 1));
        // k is captured by value, so each action keeps its own index; a reference would dangle
        // after the loop.
        connect(HistoryItems[k], &QAction::triggered, this, Guarded([this, k] { DirLisBoxPopUpMenuItemClick(k); }));
    }
    PopupMenu_DirectoryListBox->addSeparator();
    Historylschen1 = PopupMenu_DirectoryListBox->addAction(QLatin1String(ClearHistoryCaption));
    connect(Historylschen1, &QAction::triggered, this, Guarded([this] { Historylschen1Click(); }));
    connect(PopupMenu_DirectoryListBox, &QMenu::aboutToShow, this, &Tmainform::PopupMenu_DirectoryListBoxPopup);
}

void Tmainform::b_datei_erstellenClick()
{
    // The progress box lets the windows repaint; a second press meanwhile is not a new run.
    if (m_runActive)
        return;
    // Recorded before the run starts, so the directory enters the history even when the run finds
    // no images or ends with an error.
    m_history.RecordDirectory(QFile::encodeName(DirectoryListBox1->Directory()).toStdString());
    RunGallery();
}

void Tmainform::RunGallery()
{
    // The options are collected before anything is switched over, so an error at this point leaves
    // nothing to undo.
    const GalleryOptions options = CollectOptions();
    GalleryOutcome outcome = GalleryOutcome::NoImages;
    {
        // The box is declared before the guard and so destroyed after it. By then the guard has
        // cleared the callbacks, one of which holds a reference to this box. The inner block also
        // makes sure the box is gone before the message about missing images appears.
        TRunProgress progress(this, m_progressDelayMs);
        m_run.Callbacks.CountKnown = [this](std::int64_t total) { ShowCount(total); };
        m_run.Callbacks.ImageWritten
            = [&progress](std::int64_t written, std::int64_t total) { progress.ImageWritten(written, total); };
        m_runActive = true;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // However the run ends, the window takes input again.
        const auto done = qScopeGuard([&] {
            progress.Finish();
            m_run.Callbacks = {};
            // Qt keeps override cursors on a stack, so the one set above needs exactly one
            // restore, also when CreateGallery throws.
            QApplication::restoreOverrideCursor();
            m_runActive = false;
        });
        progress.Start();
        outcome = CreateGallery(options, m_run, FileFind1);
    }
    // Reached only when the run returned normally; an exception leaves the function before this,
    // and the initial NoImages is then never reported.
    if (outcome == GalleryOutcome::NoImages)
        CurrentDesktop().ShowInfo(this, QLatin1String(NoImagesCaption), BoxText(QLatin1String(NoImagesText)));
}

void Tmainform::ShowCount(qint64 count)
{
    // The label grows to the left: its right edge stays beside "Count:".
    constexpr int RightEdge = 84;
    Label2->setText(QString::number(count));
    // For a text 18 pixels wide the label runs from 66 to 84. The minimum of 6 is the width the
    // label was created with.
    const int width = std::max(6, Label2->fontMetrics().horizontalAdvance(Label2->text()));
    Label2->setGeometry(RightEdge - width, 86, width, 13);
    // repaint() draws at once, where update() would wait for the event loop, which a run in
    // progress may not reach soon. While the window is still being built nothing is visible and
    // this is skipped.
    if (Label2->isVisible())
        Label2->repaint();
}

void Tmainform::b_datei_anzeigenClick()
{
    // Nothing to open before the first run; a refusal of the shell is not reported.
    if (m_run.OutputName.empty())
        return;
    // A relative name is resolved against the current directory at the time of the click:
    // "images.html" in "/tmp/out" gives "/tmp/out/images.html". An absolute name stays as it is.
    const QString page = QDir::current().absoluteFilePath(FromNative(m_run.OutputName));
    CurrentDesktop().OpenUrl(QUrl::fromLocalFile(page));
}

// dialogs.WebSafe must not be null, because it is dereferenced here. Info and Font may be: their
// handlers test them before use. Until this has been called, m_colorChoice is empty and a click on
// the colour panel does nothing.
void Tmainform::UseDialogs(const dialogs::AppDialogs& dialogs)
{
    m_dialogs = dialogs;
    m_colorChoice = std::make_unique<dialogs::BackgroundColorChoice>(*dialogs.WebSafe);
}

void Tmainform::b_infoClick()
{
    if (m_dialogs.Info)
        m_dialogs.Info->exec();
}

void Tmainform::b_exitClick()
{
    // close() sends the same close event as the title bar's button, so both ways out take the same
    // path.
    close();
}

void Tmainform::check_widthClick()
{
    rxSpin_width->setEnabled(check_width->isChecked());
}

void Tmainform::check_heightClick()
{
    RxSpin_height->setEnabled(check_height->isChecked());
}

void Tmainform::check_ImagesPerFileClick()
{
    const bool paging = check_ImagesPerFile->isChecked();
    RxSpin_ImagesPerFile->setEnabled(paging);
    Check_PrevText->setEnabled(paging);
    Check_NextText->setEnabled(paging);
    // The edit needs both ticks. Turning paging off greys it but leaves Check_PrevText ticked, so
    // turning paging on again brings the edit back without another click.
    Edit_prevText->setEnabled(paging && Check_PrevText->isChecked());
    Edit_nextText->setEnabled(paging && Check_NextText->isChecked());
}

// Repeats the condition from check_ImagesPerFileClick for its own edit; a change to the rule
// belongs in both places, and likewise for Check_NextTextClick.
void Tmainform::Check_PrevTextClick()
{
    Edit_prevText->setEnabled(check_ImagesPerFile->isChecked() && Check_PrevText->isChecked());
}

void Tmainform::Check_NextTextClick()
{
    Edit_nextText->setEnabled(check_ImagesPerFile->isChecked() && Check_NextText->isChecked());
}

void Tmainform::Cb_pageCaptionClick()
{
    Edit_pagecaption->setEnabled(Cb_pageCaption->isChecked());
}

void Tmainform::Check_FontHard1Click()
{
    Button_Font_anpassen1->setEnabled(Check_FontHard1->isChecked());
}

// This button follows its own box alone and stays usable while paging is off, unlike the text
// edits in the same group.
void Tmainform::Check_FontHard2Click()
{
    Button_Font_anpassen2->setEnabled(Check_FontHard2->isChecked());
}

void Tmainform::Check_FontHard3Click()
{
    Button_Font_anpassen3->setEnabled(Check_FontHard3->isChecked());
}

// Check_PrevTextClick and Check_NextTextClick are not called, since check_ImagesPerFileClick
// already sets both of their edits.
void Tmainform::ApplyEnablingRules()
{
    check_widthClick();
    check_heightClick();
    check_ImagesPerFileClick();
    Cb_pageCaptionClick();
    Check_FontHard1Click();
    Check_FontHard2Click();
    Check_FontHard3Click();
}

void Tmainform::color_panelClick()
{
    if (!m_colorChoice)
        return;
    // An empty result leaves the colour as it was.
    if (const std::optional<ColorValue> color = m_colorChoice->choose(Check216->isChecked()))
        SetColor(*color);
}

// The number pairs a button with a font: 1, in "Imagedescription", goes with m_font; 2, in
// "Multipage presentment", with m_navFont; 3, in "Caption of page", with m_titleFont.
void Tmainform::Button_Font_anpassen1Click()
{
    if (m_dialogs.Font)
        dialogs::selectFont(*m_dialogs.Font, m_font, dialogs::FontStyles::Editable);
}

void Tmainform::Button_Font_anpassen2Click()
{
    if (m_dialogs.Font)
        dialogs::selectFont(*m_dialogs.Font, m_navFont, dialogs::FontStyles::Editable);
}

void Tmainform::Button_Font_anpassen3Click()
{
    // The caption font keeps its styles: the dialog hides them.
    if (m_dialogs.Font)
        dialogs::selectFont(*m_dialogs.Font, m_titleFont, dialogs::FontStyles::Fixed);
}

void Tmainform::PopupMenu_DirectoryListBoxPopup()
{
    const HistoryMenuView view = m_history.MenuView();
    for (int k = 0; k < 10; ++k) {
        const std::string& caption = view.EntryCaptions[static_cast<std::size_t>(k)];
        HistoryItems[k]->setText(MenuCaption(caption));
        // Unused entries are hidden, not removed, so item k still stands for entry k when it is
        // clicked.
        HistoryItems[k]->setVisible(!caption.empty());
    }
    Historylschen1->setText(QLatin1String(view.LastItemCaption.c_str()));
}

// The path comes from the history and not from the item's text, in which each "&" has been
// doubled. at() throws for an index beyond the stored entries.
void Tmainform::DirLisBoxPopUpMenuItemClick(int entryIndex)
{
    // A directory that cannot be entered raises its error; the list stays where it was.
    DirectoryListBox1->SetDirectory(FromNative(m_history.Entries().at(static_cast<std::size_t>(entryIndex))));
}

void Tmainform::Historylschen1Click()
{
    // The menu needs no update here, because its captions are read afresh the next time it opens.
    m_history.Clear();
}

} // namespace lumigal::app
