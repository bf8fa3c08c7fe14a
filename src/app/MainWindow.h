// SPDX-License-Identifier: MIT
#pragma once

#include "app/DirectoryHistory.h"
#include "app/GalleryRun.h"
#include "app/OptionBinding.h"
#include "dialogs/BackgroundColorChoice.h"
#include "dialogs/Dialogs.h"
#include "gallery/photos/FoundFormats.h"
#include "search/FileSearch.h"
#include "settings/Settings.h"

#include <QWidget>

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMimeData;
class QPushButton;

namespace lumigal::dialogs {
class WebOptionsDialog;
}

namespace lumigal::app {

class ColorPanel;
class DirectoryListBox;
class DriveComboBox;
class FileNameEdit;
class SpinEdit;
class RunProgress;
struct RunSummary;

/// The main window: every option control, the image directory with its history menu, and the
/// buttons "Create file", "View file", "Info" and "Exit". The controls hold the current
/// options; the three fonts, which have no control of their own, are held beside them.
///
/// Creating the window places it and loads the settings (restoreSettings); closing it by any means
/// stores them; when that fails a box offers to retry, to close without saving or to stay open. The controls are
/// private; each has an objectName, by which the tests find it.
class MainWindow : public QWidget {
    Q_OBJECT
public:
    /// Builds the window and runs restoreSettings with the settings file at settingsPath.
    explicit MainWindow(const QString& settingsPath, QWidget* parent = nullptr);
    ~MainWindow() override;

    QString settingsPath() const { return m_settingsPath; }

    // The options as the controls and font holders hold them, and the way back.
    GalleryOptions collectOptions();
    StoredSettings collectSettings();
    void applySettings(const StoredSettings& settings);

    // Single options changed from outside the controls (colour choice, font dialog).
    ColorValue color() const;
    void setColor(ColorValue color);
    lumigal::FontSpec& imageFont() { return m_imageFont; }
    lumigal::FontSpec& navigationFont() { return m_navigationFont; }
    lumigal::FontSpec& captionFont() { return m_captionFont; }

    const DirectoryHistory& history() const { return m_history; }
    /// The first page of the last run as an absolute path, empty before the first run: what
    /// "View file" opens.
    const std::string& lastPage() const { return m_lastPage; }

    /// Makes dir the image directory, as choosing it in the directory list does (the command
    /// line's DIRECTORY, a dropped folder). Throws lumigal::IoError when it cannot be entered.
    void openDirectory(const QString& dir);

    /// The folder a drop names: its first local item when that is a folder, else the folder of
    /// that file; empty when it names no local file.
    static QString droppedDirectory(const QMimeData* data);

    /// Hands the window the program's dialogs, made hidden right after it (main()); until
    /// then "Info", the swatch and the "Select" buttons do nothing.
    void useDialogs(const dialogs::AppDialogs& dialogs);

    // Handlers, named after their control and event.
    void restoreSettings();
    /// Stores the settings; false (after the error box) when that failed.
    bool storeSettings();
    /// The session is ending (logout): stores the settings once without asking anything, and
    /// every close from now on closes, whether that worked or not.
    void commitSettingsForSession();
    void onCreateClicked();
    void onViewClicked();
    void onInfoClicked();
    void onExitClicked();
    void onWidthToggled();
    void onThumbnailsToggled();
    void onHeightToggled();
    void onPagingToggled();
    void onPreviousTextToggled();
    void onNextTextToggled();
    void onPageCaptionToggled();
    void onImageFontToggled();
    void onNavigationFontToggled();
    void onCaptionFontToggled();
    void onColorClicked();
    void onImageFontClicked();
    void onNavigationFontClicked();
    void onCaptionFontClicked();
    void onHistoryMenuAboutToShow();
    void onHistoryEntryChosen(std::size_t entryIndex);
    void onClearHistoryClicked();
    /// Opens the web options dialog; "Cancel" puts back what it showed when it opened.
    void onWebOptionsClicked();

    /// Applies every enabling rule to the current ticks (the end of loading).
    void applyEnablingRules();

    /// How long a run must last before its progress box appears.
    void setProgressDelay(int ms) { m_progressDelayMs = ms; }
    /// What makes the galleries: createGallery unless a test hands in a stand-in.
    void setGalleryMaker(GalleryMaker maker) { m_galleryMaker = std::move(maker); }

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    /// The controls and the GalleryOptions members they show.
    std::vector<OptionBinding> optionTable() const;
    /// Shows options in the controls and the font holders, without the directory (LastDir).
    void showOptions(const GalleryOptions& options);
    void createControls();
    void createTopLevel();
    void createFormatBoxes();
    /// The box of the format that enabled ticks.
    QCheckBox* formatBox(bool GalleryOptions::*enabled) const;
    void createDirectoryGroup();
    void createOptionGroups();
    void createHistoryMenu();
    void setKeyboardOrder();
    void fitWindowFont();
    void connectHandlers();
    void placeWindow();
    /// Saves the settings file; throws what saving throws.
    void writeSettings();
    void showCount(qint64 count);
    /// Says in the status line (and the count's tool tip) what the last run wrote and where.
    void showRunSummary(const RunSummary& summary);
    void runGallery();
    /// Starts run and runs the event loop until it has finished: without user input until the
    /// progress box shows, then with the window's input blocked but its close button and the
    /// box working, so that the run can be cancelled.
    void startAndWait(GalleryRun& run, RunProgress& progress);

    // Top level.
    QGroupBox* m_extensionsGroup;
    QGroupBox* m_outputGroup;
    QGroupBox* m_patternGroup;
    QLabel* m_countCaption;
    QLabel* m_countLabel;
    /// The status line below everything: what the last run wrote and where.
    QLabel* m_statusLabel;
    QGroupBox* m_directoryGroup;
    QPushButton* m_createButton;
    QPushButton* m_viewButton;
    QPushButton* m_infoButton;
    QPushButton* m_exitButton;
    QGroupBox* m_optionsGroup;
    // One box per image format, in the order of their table: the established ones in
    // "Fileextensions", the later ones in the web options dialog.
    std::vector<QCheckBox*> m_formatBoxes;
    // The web options: a dialog of its own, opened by the button beside the page style box; its
    // controls hold those options between openings.
    QPushButton* m_webOptionsButton;
    dialogs::WebOptionsDialog* m_webOptions;
    // "Outputfile", "Backgroundpattern"
    FileNameEdit* m_outputEdit;
    FileNameEdit* m_patternEdit;
    // "Imagedirectory"
    DirectoryListBox* m_directoryList;
    DriveComboBox* m_driveBox;
    QCheckBox* m_subdirsBox;
    // "Arrange"
    QGroupBox* m_arrangeGroup;
    SpinEdit* m_columnsSpin;
    QLabel* m_columnsLabel;
    QCheckBox* m_centerBox;
    // "Backgroundcolor"
    QGroupBox* m_colorGroup;
    ColorPanel* m_colorPanel;
    QCheckBox* m_webSafeBox;
    // "Adjust size / Thumbnails"
    QGroupBox* m_sizeGroup;
    QCheckBox* m_widthBox;
    SpinEdit* m_widthSpin;
    QLabel* m_widthUnitLabel;
    QCheckBox* m_heightBox;
    SpinEdit* m_heightSpin;
    QLabel* m_heightUnitLabel;
    QCheckBox* m_previewBox;
    QGroupBox* m_thumbnailsGroup;
    QCheckBox* m_thumbnailsBox;
    SpinEdit* m_thumbnailSizeSpin;
    QLabel* m_thumbnailSizeLabel;
    QLabel* m_thumbnailsUnitLabel;
    // "Caption of page"
    QGroupBox* m_captionGroup;
    QCheckBox* m_pageCaptionBox;
    QLineEdit* m_pageCaptionEdit;
    QCheckBox* m_hideDirBox;
    QCheckBox* m_captionFontBox;
    QPushButton* m_captionFontButton;
    // "Imagedescription"
    QGroupBox* m_descriptionGroup;
    QCheckBox* m_hideNameBox;
    QCheckBox* m_hideSizeBox;
    QCheckBox* m_modernBox;
    QCheckBox* m_imageFontBox;
    QPushButton* m_imageFontButton;
    // "Multipage presentment"
    QGroupBox* m_pagingGroup;
    QCheckBox* m_pagingBox;
    SpinEdit* m_amountSpin;
    QCheckBox* m_previousTextBox;
    QLineEdit* m_previousTextEdit;
    QCheckBox* m_nextTextBox;
    QLineEdit* m_nextTextEdit;
    QCheckBox* m_navigationFontBox;
    QPushButton* m_navigationFontButton;
    // The history menu of the directory list: heading, separator, ten entries, separator,
    // "Clear history".
    QMenu* m_historyMenu;
    QAction* m_historyHeading;
    std::array<QAction*, HistorySize> m_historyEntries;
    QAction* m_clearHistoryAction;

    /// The search the runs use.
    FileSearch m_fileSearch;
    QString m_settingsPath;
    lumigal::FontSpec m_imageFont;
    lumigal::FontSpec m_navigationFont;
    lumigal::FontSpec m_captionFont;
    dialogs::AppDialogs m_dialogs;
    // Keeps the standard colour dialog's last colour and custom colours between openings.
    std::unique_ptr<dialogs::BackgroundColorChoice> m_colorChoice;
    DirectoryHistory m_history;
    std::string m_lastPage;
    bool m_runActive = false;
    /// The run going on, if any.
    GalleryRun* m_run = nullptr;
    GalleryMaker m_galleryMaker;
    /// Closing was asked for and agreed to during a run: the window closes once it has stopped.
    bool m_closeAfterRun = false;
    bool m_sessionEnding = false;
    bool m_placedByFrame = false;
    int m_progressDelayMs;
};

} // namespace lumigal::app
