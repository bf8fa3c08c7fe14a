#include "app/MainWindow.h"

#include "app/Application.h"
#include "app/ColorPanel.h"
#include "app/DirectoryListBox.h"
#include "app/FileNameEdit.h"
#include "app/RunProgress.h"
#include "app/SpinEdit.h"
#include "app/WindowPlacement.h"
#include "common/Error.h"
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

namespace lumigal::app {
namespace {

std::string ToNative(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

QString FromNative(const std::string& path)
{
    return QFile::decodeName(QByteArray::fromStdString(path));
}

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
    setFixedSize(472, 430);

    m_fileFind.SetLangType(TLangType::ltEnglish);
    createControls();
    connectHandlers();
    restoreSettings();
}

MainWindow::~MainWindow() = default;

void MainWindow::restoreSettings()
{
    placeWindow();
    // A settings file that cannot be read is reported; the window then opens with the
    // defaults. Any other error while loading is shown the same way.
    runGuarded([this] {
        const std::string startupDir = ToNative(m_directoryList->directory());
        StoredSettings settings;
        try {
            settings = LoadSettings(ToNative(m_settingsPath), startupDir);
        } catch (const SettingsError& error) {
            reportException(error);
            settings = LoadSettings(IniFile {}, startupDir);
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
        m_directoryList->setDirectory(FromNative(options.LastDir));
    } catch (const Error&) {
        m_directoryList->refresh();
    }
    m_outputEdit->setFileName(FromNative(options.OuputFile));
    m_patternEdit->setFileName(FromNative(options.Backgroundpattern));

    m_jpgBox->setChecked(options.JPG);
    m_jpegBox->setChecked(options.JPEG);
    m_gifBox->setChecked(options.GIF);
    m_pngBox->setChecked(options.PNG);
    m_webSafeBox->setChecked(options.WebSafe);
    setColor(options.Color);

    m_widthBox->setChecked(options.UseWidth);
    m_heightBox->setChecked(options.UseHeight);
    m_widthSpin->setValue(options.PixelWidth);
    m_heightSpin->setValue(options.PixelHeight);
    m_pagingBox->setChecked(options.UseAmount);
    m_amountSpin->setValue(options.Amount);
    m_centerBox->setChecked(options.Center);

    m_previousTextBox->setChecked(options.UsePreviousText);
    m_nextTextBox->setChecked(options.UseNextText);
    m_previousTextEdit->setText(QString::fromStdString(options.TextPreviousImageFile));
    m_nextTextEdit->setText(QString::fromStdString(options.TextNextImageFile));

    m_columnsSpin->setValue(options.Column);
    m_subdirsBox->setChecked(options.IncludeSubDirs);
    m_previewBox->setChecked(options.UsePreview);
    m_hideNameBox->setChecked(options.HideImageName);
    m_hideSizeBox->setChecked(options.HideImageSize);
    m_hideDirBox->setChecked(options.HideImageDir);

    m_pageCaptionEdit->setText(QString::fromStdString(options.PageCaption));
    m_pageCaptionBox->setChecked(options.UsePageCaption);
    m_imageFontBox->setChecked(options.UseFont);
    m_navigationFontBox->setChecked(options.UseNavFont);
    m_captionFontBox->setChecked(options.UseTitleFont);

    m_imageFont = options.Font;
    m_navigationFont = options.NavFont;
    m_captionFont = options.TitleFont;
    m_history.setEntries(settings.History);

    // Whatever the state before loading, every enabling rule holds from here on.
    applyEnablingRules();
}

GalleryOptions MainWindow::collectOptions()
{
    // A number still being typed counts as if the user had left its box.
    for (SpinEdit* spin : { m_columnsSpin, m_widthSpin, m_heightSpin, m_amountSpin })
        spin->commit();

    GalleryOptions options;
    options.OuputFile = ToNative(m_outputEdit->fileName());
    options.LastDir = ToNative(m_directoryList->directory());
    options.Backgroundpattern = ToNative(m_patternEdit->fileName());
    options.JPG = m_jpgBox->isChecked();
    options.JPEG = m_jpegBox->isChecked();
    options.GIF = m_gifBox->isChecked();
    options.PNG = m_pngBox->isChecked();
    options.WebSafe = m_webSafeBox->isChecked();
    options.Color = color();
    options.UseWidth = m_widthBox->isChecked();
    options.UseHeight = m_heightBox->isChecked();
    options.PixelWidth = m_widthSpin->value();
    options.PixelHeight = m_heightSpin->value();
    options.UseAmount = m_pagingBox->isChecked();
    options.UsePreview = m_previewBox->isChecked();
    options.Amount = m_amountSpin->value();
    options.Center = m_centerBox->isChecked();
    options.UsePreviousText = m_previousTextBox->isChecked();
    options.UseNextText = m_nextTextBox->isChecked();
    options.TextPreviousImageFile = m_previousTextEdit->text().toStdString();
    options.TextNextImageFile = m_nextTextEdit->text().toStdString();
    options.Column = m_columnsSpin->value();
    options.IncludeSubDirs = m_subdirsBox->isChecked();
    options.HideImageName = m_hideNameBox->isChecked();
    options.HideImageSize = m_hideSizeBox->isChecked();
    options.HideImageDir = m_hideDirBox->isChecked();
    options.PageCaption = m_pageCaptionEdit->text().toStdString();
    options.UsePageCaption = m_pageCaptionBox->isChecked();
    options.UseFont = m_imageFontBox->isChecked();
    options.UseNavFont = m_navigationFontBox->isChecked();
    options.UseTitleFont = m_captionFontBox->isChecked();
    options.Font = m_imageFont;
    options.NavFont = m_navigationFont;
    options.TitleFont = m_captionFont;
    return options;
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

bool MainWindow::storeSettings()
{
    try {
        QDir().mkpath(QFileInfo(m_settingsPath).absolutePath());
        SaveSettings(ToNative(m_settingsPath), collectSettings());
        return true;
    } catch (const std::exception& error) {
        reportException(error);
        return false;
    }
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // While a run lasts the window takes no input; afterwards a failed save keeps it open
    // so that nothing is lost, and the next close tries again.
    if (!m_runActive && storeSettings())
        event->accept();
    else
        event->ignore();
}

} // namespace lumigal::app
