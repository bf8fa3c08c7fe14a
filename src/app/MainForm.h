#pragma once

#include "app/DirectoryHistory.h"
#include "dialogs/BackgroundColorChoice.h"
#include "dialogs/Dialogs.h"
#include "gallery/GalleryRun.h"
#include "search/FileFind.h"
#include "settings/Settings.h"

#include <QWidget>

#include <memory>

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

namespace lumigal::app {

class TColorPanel;
class TDirectoryListBox;
class TDriveComboBox;
class TFilenameEdit;
class TRxSpinEdit;

/// The main window: every option control, the image directory with its history menu, and the
/// buttons "Create file", "View file", "Info" and "Exit". The controls hold the current
/// options; the three fonts, which have no control of their own, are held beside them.
///
/// Creating the window places it and loads the settings (FormCreate); closing it by any means
/// stores them (FormClose) and stays open when that fails. The controls are public, like the
/// published fields of a form, for the dialogs and the tests.
class Tmainform : public QWidget {
    Q_OBJECT
public:
    /// Builds the window and runs FormCreate with the settings file at settingsPath.
    explicit Tmainform(const QString& settingsPath, QWidget* parent = nullptr);
    ~Tmainform() override;

    QString SettingsPath() const { return m_settingsPath; }

    // The options as the controls and font holders hold them, and the way back.
    GalleryOptions CollectOptions();
    StoredSettings CollectSettings();
    void ApplySettings(const StoredSettings& settings);

    // Single options changed from outside the controls (colour choice, font dialog).
    ColorValue Color() const;
    void SetColor(ColorValue color);
    lumigal::FontSpec& Font() { return m_font; }
    lumigal::FontSpec& NavFont() { return m_navFont; }
    lumigal::FontSpec& TitleFont() { return m_titleFont; }

    const DirectoryHistory& History() const { return m_history; }
    const GalleryRun& LastRun() const { return m_run; }
    /// The search the runs use.
    TFileFind FileFind1;

    /// Hands the window the program's dialogs, made hidden right after it (main()); until
    /// then "Info", the swatch and the "Select" buttons do nothing.
    void UseDialogs(const dialogs::AppDialogs& dialogs);

    // Handlers, named after their control and event.
    void FormCreate();
    /// Stores the settings; false (after the error box) when that failed.
    bool FormClose();
    void b_datei_erstellenClick();
    void b_datei_anzeigenClick();
    void b_infoClick();
    void b_exitClick();
    void check_widthClick();
    void check_heightClick();
    void check_ImagesPerFileClick();
    void Check_PrevTextClick();
    void Check_NextTextClick();
    void Cb_pageCaptionClick();
    void Check_FontHard1Click();
    void Check_FontHard2Click();
    void Check_FontHard3Click();
    void color_panelClick();
    void Button_Font_anpassen1Click();
    void Button_Font_anpassen2Click();
    void Button_Font_anpassen3Click();
    void PopupMenu_DirectoryListBoxPopup();
    void DirLisBoxPopUpMenuItemClick(int entryIndex);
    void Historylschen1Click();

    /// Applies every enabling rule to the current ticks (the end of loading).
    void ApplyEnablingRules();

    /// How long a run must last before its progress box appears.
    void SetProgressDelay(int ms) { m_progressDelayMs = ms; }

    // Top level.
    QGroupBox* GroupBox1;
    QGroupBox* GroupBox2;
    QGroupBox* GroupBox3;
    QLabel* Label1;
    QLabel* Label2;
    QGroupBox* GroupBox6;
    QPushButton* b_datei_erstellen;
    QPushButton* b_datei_anzeigen;
    QPushButton* b_info;
    QPushButton* b_exit;
    QGroupBox* Optionen;
    // "Fileextensions"
    QCheckBox* cb_jpg;
    QCheckBox* cb_jpeg;
    QCheckBox* cb_gif;
    QCheckBox* cb_png;
    // "Outputfile", "Backgroundpattern"
    TFilenameEdit* FilenameEdit1;
    TFilenameEdit* FilenameEdit2;
    // "Imagedirectory"
    TDirectoryListBox* DirectoryListBox1;
    TDriveComboBox* DriveComboBox1;
    QCheckBox* check_subdir;
    // "Arrange"
    QGroupBox* GroupBox7;
    TRxSpinEdit* sp_spalten;
    QLabel* Label6;
    QCheckBox* CheckBox_center;
    // "Backgroundcolor"
    QGroupBox* GroupBox4;
    TColorPanel* color_panel;
    QCheckBox* Check216;
    // "Adjust size / Thumbnails"
    QGroupBox* GroupBox5;
    QCheckBox* check_width;
    TRxSpinEdit* rxSpin_width;
    QLabel* Label4;
    QCheckBox* check_height;
    TRxSpinEdit* RxSpin_height;
    QLabel* label5;
    QCheckBox* check_preview;
    // "Caption of page"
    QGroupBox* GroupBox9;
    QCheckBox* Cb_pageCaption;
    QLineEdit* Edit_pagecaption;
    QCheckBox* Check_hidedir;
    QCheckBox* Check_FontHard3;
    QPushButton* Button_Font_anpassen3;
    // "Imagedescription"
    QGroupBox* GroupBox10;
    QCheckBox* check_hideimagename;
    QCheckBox* check_hideimagesize;
    QCheckBox* Check_FontHard1;
    QPushButton* Button_Font_anpassen1;
    // "Multipage presentment"
    QGroupBox* GroupBox_morethanoneside;
    QCheckBox* check_ImagesPerFile;
    TRxSpinEdit* RxSpin_ImagesPerFile;
    QCheckBox* Check_PrevText;
    QLineEdit* Edit_prevText;
    QCheckBox* Check_NextText;
    QLineEdit* Edit_nextText;
    QCheckBox* Check_FontHard2;
    QPushButton* Button_Font_anpassen2;
    // The history menu of the directory list: heading, separator, ten entries, separator,
    // "Clear history".
    QMenu* PopupMenu_DirectoryListBox;
    QAction* DirHistory1;
    QAction* HistoryItems[10];
    QAction* Historylschen1;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateControls();
    void CreateTopLevel();
    void CreateDirectoryGroup();
    void CreateOptionGroups();
    void CreateHistoryMenu();
    void SetTabOrder();
    void FitWindowFont();
    void ConnectHandlers();
    void PlaceWindow();
    void ShowCount(qint64 count);
    void RunGallery();

    QString m_settingsPath;
    lumigal::FontSpec m_font;
    lumigal::FontSpec m_navFont;
    lumigal::FontSpec m_titleFont;
    dialogs::AppDialogs m_dialogs;
    std::unique_ptr<dialogs::BackgroundColorChoice> m_colorChoice; // with ColorDialog1's state
    DirectoryHistory m_history;
    GalleryRun m_run;
    bool m_runActive = false;
    int m_progressDelayMs;
};

} // namespace lumigal::app
