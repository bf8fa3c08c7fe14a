// SPDX-License-Identifier: MIT
#include "app/MainWindow.h"

#include "app/Application.h"
#include "app/ColorPanel.h"
#include "app/DirectoryListBox.h"
#include "app/EnterPressesButtons.h"
#include "app/FileNameEdit.h"
#include "app/GalleryRun.h"
#include "app/OptionBinding.h"
#include "app/RunProgress.h"
#include "app/SpinEdit.h"
#include "app/WindowPlacement.h"
#include "common/Error.h"
#include "dialogs/Desktop.h"
#include "dialogs/QtText.h"
#include "dialogs/WebOptionsDialog.h"
#include "settings/ImageFormats.h"
#include "settings/IniFile.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QScreen>
#include <QSessionManager>
#include <QShowEvent>
#include <QTimer>
#include <QUrl>

namespace lumigal::app {
namespace {

constexpr const char* CancelRunQuestion = "A gallery is being made. Cancel it and close?";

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
    // A folder (or an image, meaning its folder) dropped from a file manager selects it.
    setAcceptDrops(true);

    createControls();
    // Before loading the controls show the options of a first start.
    showOptions(GalleryOptions {});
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

void MainWindow::openDirectory(const QString& dir)
{
    m_directoryList->setDirectory(dir);
}

QString MainWindow::droppedDirectory(const QMimeData* data)
{
    if (!data || !data->hasUrls())
        return {};
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile())
            continue;
        const QFileInfo info(url.toLocalFile());
        if (!info.exists())
            return {};
        return QDir::cleanPath(info.isDir() ? info.absoluteFilePath() : info.absolutePath());
    }
    return {};
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    if (!m_runActive && !droppedDirectory(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event)
{
    const QString dir = droppedDirectory(event->mimeData());
    if (m_runActive || dir.isEmpty())
        return;
    event->acceptProposedAction();
    runGuarded([&] { openDirectory(dir); });
}

void MainWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_placedByFrame || event->spontaneous())
        return;
    m_placedByFrame = true;
    // Once shown the window has its frame (on X11 the frame's size arrives right after the map):
    // centre it again by its outer size, unless something has moved it meanwhile.
    const QPoint placed = pos();
    QTimer::singleShot(0, this, [this, placed] {
        if (pos() == placed)
            placeWindow();
    });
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
    showOptions(options);
    m_history.setEntries(settings.History);

    // Whatever the state before loading, every enabling rule holds from here on.
    applyEnablingRules();
}

void MainWindow::showOptions(const GalleryOptions& options)
{
    applyOptions(optionTable(), options);
    m_webOptions->showOptions(options);
    setColor(options.Color);
    m_imageFont = options.Font;
    m_navigationFont = options.NavFont;
    m_captionFont = options.TitleFont;
}

GalleryOptions MainWindow::collectOptions()
{
    GalleryOptions options;
    // A number still being typed counts as if the user had left its box.
    readOptions(optionTable(), options);
    m_webOptions->takeOptions(options);
    options.LastDir = dialogs::toNative(m_directoryList->directory());
    options.Color = color();
    options.Font = m_imageFont;
    options.NavFont = m_navigationFont;
    options.TitleFont = m_captionFont;
    return options;
}

std::vector<OptionBinding> MainWindow::optionTable() const
{
    using O = GalleryOptions;
    // One row per option shown by a control of its own.
    std::vector<OptionBinding> table {
        bindOption(m_outputEdit, &O::OutputFile),
        bindOption(m_patternEdit, &O::BackgroundPattern),
        bindOption(m_webSafeBox, &O::WebSafe),
        bindOption(m_widthBox, &O::UseWidth),
        bindOption(m_heightBox, &O::UseHeight),
        bindOption(m_widthSpin, &O::PixelWidth),
        bindOption(m_heightSpin, &O::PixelHeight),
        bindOption(m_pagingBox, &O::UseAmount),
        bindOption(m_amountSpin, &O::Amount),
        bindOption(m_centerBox, &O::Center),
        bindOption(m_previousTextBox, &O::UsePreviousText),
        bindOption(m_nextTextBox, &O::UseNextText),
        bindOption(m_previousTextEdit, &O::TextPreviousImageFile),
        bindOption(m_nextTextEdit, &O::TextNextImageFile),
        bindOption(m_columnsSpin, &O::Column),
        bindOption(m_subdirsBox, &O::IncludeSubDirs),
        bindOption(m_previewBox, &O::UsePreview),
        bindOption(m_hideNameBox, &O::HideImageName),
        bindOption(m_hideSizeBox, &O::HideImageSize),
        bindOption(m_hideDirBox, &O::HideImageDir),
        bindOption(m_pageCaptionEdit, &O::PageCaption),
        bindOption(m_pageCaptionBox, &O::UsePageCaption),
        bindOption(m_imageFontBox, &O::UseFont),
        bindOption(m_navigationFontBox, &O::UseNavFont),
        bindOption(m_captionFontBox, &O::UseTitleFont),
        bindOption(m_thumbnailsBox, &O::Thumbnails, &ThumbnailOptions::Create),
        bindOption(m_thumbnailSizeSpin, &O::Thumbnails, &ThumbnailOptions::Size),
        bindChoice(m_modernBox, &O::Style, ClassicStyle, ModernStyle),
    };
    // The box of each established image format, from their table; the later ones live in the
    // web options dialog, which shows and takes its own.
    for (std::size_t i = 0; i < ImageFormats.size(); ++i)
        if (ImageFormats[i].Established)
            table.push_back(bindOption(m_formatBoxes[i], ImageFormats[i].Enabled));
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
    // During a run the window closes only once the run has stopped cleanly; a logout never
    // waits for an answer.
    if (m_runActive) {
        event->ignore();
        if (m_closeAfterRun)
            return;
        if (m_sessionEnding
            || dialogs::currentDesktop().askYesNo(this, applicationTitle(), QLatin1String(CancelRunQuestion))) {
            m_closeAfterRun = true;
            if (m_run)
                m_run->cancel();
        }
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
