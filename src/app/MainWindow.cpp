// SPDX-License-Identifier: MIT
#include "app/MainWindow.h"

#include "app/Application.h"
#include "app/ColorPanel.h"
#include "app/DirectoryListBox.h"
#include "app/EnterPressesButtons.h"
#include "app/FileNameEdit.h"
#include "app/OptionBinding.h"
#include "app/RunProgress.h"
#include "app/SpinEdit.h"
#include "app/WindowPlacement.h"
#include "common/Error.h"
#include "dialogs/Desktop.h"
#include "dialogs/QtText.h"
#include "settings/ImageFormats.h"
#include "settings/IniFile.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QSessionManager>

namespace lumigal::app {
namespace {

constexpr Qt::WindowFlags MainWindowFlags = Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
    | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint
    | Qt::MSWindowsFixedSizeDialogHint;

} // namespace

MainWindow::MainWindow(const QString& settingsPath, QWidget* parent)
    : QWidget(parent, MainWindowFlags)
    , m_settingsPath(settingsPath)
    , m_progressDelayMs(RunProgress::DefaultDelayMs)
{
    setObjectName(QStringLiteral("mainform"));
    setWindowTitle(applicationTitle());
    setWindowIcon(QIcon(QStringLiteral(":/lumigal/lumigal.png")));
    // The thumbnail row, the page style box and the row of later image formats sit below the
    // classic controls and add their height to the window.
    setFixedSize(472, 515);

    m_fileSearch.setLangType(MessageLanguage::English);
    createControls();
    EnterPressesButtons::install(this);
    connectHandlers();
    restoreSettings();
#ifndef QT_NO_SESSIONMANAGER
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager&) { commitSettingsForSession(); });
#endif
}

MainWindow::~MainWindow() = default;

void MainWindow::restoreSettings()
{
    placeWindow();
    // A settings file that cannot be read is reported; the window then opens with the
    // defaults. Any other error while loading is shown the same way.
    runGuarded([this] {
        const std::string startupDir = dialogs::toNative(m_directoryList->directory());
        StoredSettings settings;
        try {
            settings = loadSettings(dialogs::toNative(m_settingsPath), startupDir);
        } catch (const SettingsError& error) {
            reportException(error);
            settings = loadSettings(IniFile {}, startupDir);
        }
        applySettings(settings);
    });
}

void MainWindow::placeWindow()
{
    const QScreen* screen = QApplication::primaryScreen();
    if (!screen)
        return;
    // Before the first show the frame is not known yet; the client size stands in for it.
    const QSize outer = frameGeometry().size().expandedTo(size());
    move(windowPlacement(screen->geometry(), screen->availableGeometry(), outer));
}

void MainWindow::applySettings(const StoredSettings& settings)
{
    const GalleryOptions& options = settings.Options;
    // The loader has already replaced a "LastDir" that cannot be entered by the start-up
    // directory; should entering still fail, the list keeps the directory it shows, silently.
    try {
        m_directoryList->setDirectory(dialogs::fromNative(options.LastDir));
    } catch (const Error&) {
        m_directoryList->refresh();
    }
    applyOptions(optionTable(), options);
    setColor(options.Color);
    m_imageFont = options.Font;
    m_navigationFont = options.NavFont;
    m_captionFont = options.TitleFont;
    m_history.setEntries(settings.History);

    // Whatever the state before loading, every enabling rule holds from here on.
    applyEnablingRules();
}

GalleryOptions MainWindow::collectOptions()
{
    GalleryOptions options;
    // A number still being typed counts as if the user had left its box.
    readOptions(optionTable(), options);
    options.LastDir = dialogs::toNative(m_directoryList->directory());
    options.Color = color();
    options.Font = m_imageFont;
    options.NavFont = m_navigationFont;
    options.TitleFont = m_captionFont;
    return options;
}

std::vector<OptionBinding> MainWindow::optionTable() const
{
    // One row per option shown by a control of its own.
    std::vector<OptionBinding> table {
        bindOption(m_outputEdit, "Main", "OuputFile"),
        bindOption(m_patternEdit, "Main", "Backgroundpattern"),
        bindOption(m_webSafeBox, "Color", "WebSafe"),
        bindOption(m_widthBox, "Pictures", "UseWidth"),
        bindOption(m_heightBox, "Pictures", "UseHeight"),
        bindOption(m_widthSpin, "Pictures", "PixelWidth"),
        bindOption(m_heightSpin, "Pictures", "PixelHeight"),
        bindOption(m_pagingBox, "Pictures", "UseAmount"),
        bindOption(m_amountSpin, "Pictures", "Amount"),
        bindOption(m_centerBox, "Pictures", "Center"),
        bindOption(m_previousTextBox, "Pages", "UsePreviousText"),
        bindOption(m_nextTextBox, "Pages", "UseNextText"),
        bindOption(m_previousTextEdit, "Pages", "TextPreviousImageFile"),
        bindOption(m_nextTextEdit, "Pages", "TextNextImageFile"),
        bindOption(m_columnsSpin, "Misc", "Column"),
        bindOption(m_subdirsBox, "Misc", "IncludeSubDirs"),
        bindOption(m_previewBox, "Pictures", "UsePreview"),
        bindOption(m_hideNameBox, "Misc", "HideImageName"),
        bindOption(m_hideSizeBox, "Misc", "HideImageSize"),
        bindOption(m_hideDirBox, "Misc", "HideImageDir"),
        bindOption(m_pageCaptionEdit, "Misc", "PageCaption"),
        bindOption(m_pageCaptionBox, "Misc", "UsePageCaption"),
        bindOption(m_imageFontBox, "Fonts", "UseFont"),
        bindOption(m_navigationFontBox, "Fonts", "UseNavFont"),
        bindOption(m_captionFontBox, "Fonts", "UseTitleFont"),
        bindOption(m_thumbnailsBox, "Thumbnails", "Create"),
        bindOption(m_thumbnailSizeSpin, "Thumbnails", "Size"),
        bindOption(m_modernBox, "Web", "Style", ClassicStyle, ModernStyle),
    };
    // The box of each image format, from their table.
    for (std::size_t i = 0; i < ImageFormats.size(); ++i)
        table.push_back(bindOption(m_formatBoxes[i], ImageFormats[i].Section, ImageFormats[i].Key));
    return table;
}

StoredSettings MainWindow::collectSettings()
{
    return StoredSettings { collectOptions(), m_history.entries() };
}

ColorValue MainWindow::color() const
{
    return m_colorPanel->color();
}

void MainWindow::setColor(ColorValue color)
{
    m_colorPanel->setColor(color);
}

void MainWindow::writeSettings()
{
    QDir().mkpath(QFileInfo(m_settingsPath).absolutePath());
    saveSettings(dialogs::toNative(m_settingsPath), collectSettings());
}

bool MainWindow::storeSettings()
{
    try {
        writeSettings();
        return true;
    } catch (const std::exception& error) {
        reportException(error);
        return false;
    }
}

void MainWindow::commitSettingsForSession()
{
    // A logout must never wait for an answer: one silent try, and whatever follows closes.
    m_sessionEnding = true;
    try {
        writeSettings();
    } catch (const std::exception&) {
    }
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // While a run lasts the window takes no input.
    if (m_runActive) {
        event->ignore();
        return;
    }
    if (m_sessionEnding) {
        event->accept();
        return;
    }
    // A failed save asks: try again (after fixing the cause), close anyway, or stay open so
    // that nothing is lost.
    for (;;) {
        try {
            writeSettings();
            event->accept();
            return;
        } catch (const std::exception& error) {
            switch (dialogs::currentDesktop().askAfterFailedSave(
                this, applicationTitle(), dialogs::boxText(QString::fromUtf8(error.what())))) {
            case dialogs::SaveFailureChoice::Retry:
                continue;
            case dialogs::SaveFailureChoice::CloseWithoutSaving:
                event->accept();
                return;
            case dialogs::SaveFailureChoice::Cancel:
                event->ignore();
                return;
            }
        }
    }
}

} // namespace lumigal::app
