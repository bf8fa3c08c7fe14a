/*
 * Moves the options between the settings file, the controls and GalleryOptions, and places and
 * closes the main window. On creation the controls are built and connected first, then FormCreate
 * loads the stored settings and ApplySettings spreads them over the controls. On the way back
 * CollectOptions reads the controls, and FormClose saves the result together with the directory
 * history. The fonts have no control and travel through members instead. An option therefore needs
 * a line in both ApplySettings and CollectOptions, or its value is lost between loading and
 * saving.
 */
#include "app/MainForm.h"

#include "app/Application.h"
#include "app/ColorPanel.h"
#include "app/DirectoryListBox.h"
#include "app/FilenameEdit.h"
#include "app/RunProgress.h"
#include "app/RxSpinEdit.h"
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

// For file names and directories only: it uses Qt's file name encoding, while captions and link
// texts are converted as UTF-8 with toStdString and fromStdString.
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

Tmainform::Tmainform(const QString& settingsPath, QWidget* parent)
    : QWidget(parent, MainWindowFlags)
    , m_settingsPath(settingsPath)
    , m_progressDelayMs(TRunProgress::DefaultDelayMs)
{
    setObjectName(QStringLiteral("mainform"));
    setWindowTitle(ApplicationTitle());
    setWindowIcon(QIcon(QStringLiteral(":/lumigal/lumigal.png")));
    // Has to precede FormCreate, because PlaceWindow computes the position from this size.
    setFixedSize(472, 430);

    FileFind1.setLangType(MessageLanguage::English);
    // The control pointers have no initial value, so the controls must exist before
    // ConnectHandlers and FormCreate use them.
    CreateControls();
    ConnectHandlers();
    FormCreate();
}

Tmainform::~Tmainform() = default;

void Tmainform::FormCreate()
{
    PlaceWindow();
    // A settings file that cannot be read is reported; the window then opens with the
    // defaults. Any other error while loading is shown the same way.
    RunGuarded([this] {
        // Read before ApplySettings changes the list's directory; both the normal load and the
        // fallback receive it as the start-up directory.
        const std::string startupDir = ToNative(DirectoryListBox1->Directory());
        StoredSettings settings;
        try {
            settings = loadSettings(ToNative(m_settingsPath), startupDir);
        } catch (const SettingsError& error) {
            // Reporting here, inside the inner catch, lets the function carry on: the empty
            // IniFile below goes through the same loader, and ApplySettings still runs.
            ReportException(error);
            settings = loadSettings(IniFile {}, startupDir);
        }
        ApplySettings(settings);
    });
}

void Tmainform::PlaceWindow()
{
    // Without a primary screen there is nothing to compute from, and the window stays where the
    // system puts it.
    const QScreen* screen = QApplication::primaryScreen();
    if (!screen)
        return;
    // Before the first show the frame is not known yet; the client size stands in for it.
    const QSize outer = frameGeometry().size().expandedTo(size());
    // outer takes the larger width and the larger height of frame and client area, so it is never
    // smaller than the fixed 472 by 430.
    move(WindowPlacement(screen->geometry(), screen->availableGeometry(), outer));
}

// Overwrites the controls, the three fonts and the history, so it can also be called later to
// replace the current state. The enabling rules come last because they depend on the ticks set
// before them.
void Tmainform::ApplySettings(const StoredSettings& settings)
{
    const GalleryOptions& options = settings.Options;
    // The loader has already replaced a "LastDir" that cannot be entered by the start-up
    // directory; should entering still fail, the list keeps the directory it shows, silently.
    try {
        DirectoryListBox1->SetDirectory(FromNative(options.LastDir));
    } catch (const Error&) {
        // Only Error is swallowed here; any other exception leaves the function before the
        // remaining options are applied.
        DirectoryListBox1->update();
    }
    FilenameEdit1->SetFileName(FromNative(options.OutputFile));
    FilenameEdit2->SetFileName(FromNative(options.BackgroundPattern));

    cb_jpg->setChecked(options.JPG);
    cb_jpeg->setChecked(options.JPEG);
    cb_gif->setChecked(options.GIF);
    cb_png->setChecked(options.PNG);
    Check216->setChecked(options.WebSafe);
    SetColor(options.Color);

    check_width->setChecked(options.UseWidth);
    check_height->setChecked(options.UseHeight);
    rxSpin_width->setValue(options.PixelWidth);
    RxSpin_height->setValue(options.PixelHeight);
    check_ImagesPerFile->setChecked(options.UseAmount);
    RxSpin_ImagesPerFile->setValue(options.Amount);
    CheckBox_center->setChecked(options.Center);

    Check_PrevText->setChecked(options.UsePreviousText);
    Check_NextText->setChecked(options.UseNextText);
    Edit_prevText->setText(QString::fromStdString(options.TextPreviousImageFile));
    Edit_nextText->setText(QString::fromStdString(options.TextNextImageFile));

    sp_spalten->setValue(options.Column);
    check_subdir->setChecked(options.IncludeSubDirs);
    check_preview->setChecked(options.UsePreview);
    check_hideimagename->setChecked(options.HideImageName);
    check_hideimagesize->setChecked(options.HideImageSize);
    Check_hidedir->setChecked(options.HideImageDir);

    Edit_pagecaption->setText(QString::fromStdString(options.PageCaption));
    Cb_pageCaption->setChecked(options.UsePageCaption);
    Check_FontHard1->setChecked(options.UseFont);
    Check_FontHard2->setChecked(options.UseNavFont);
    Check_FontHard3->setChecked(options.UseTitleFont);

    m_font = options.Font;
    m_navFont = options.NavFont;
    m_titleFont = options.TitleFont;
    m_history.SetEntries(settings.History);

    // Whatever the state before loading, every enabling rule holds from here on.
    ApplyEnablingRules();
}

// Not const, because committing a half-typed number changes its spin box. That must happen before
// the values are read, or the options would hold the old numbers.
GalleryOptions Tmainform::CollectOptions()
{
    // A number still being typed counts as if the user had left its box.
    for (TRxSpinEdit* spin : { sp_spalten, rxSpin_width, RxSpin_height, RxSpin_ImagesPerFile })
        spin->commit();

    GalleryOptions options;
    options.OutputFile = ToNative(FilenameEdit1->FileName());
    options.LastDir = ToNative(DirectoryListBox1->Directory());
    options.BackgroundPattern = ToNative(FilenameEdit2->FileName());
    options.JPG = cb_jpg->isChecked();
    options.JPEG = cb_jpeg->isChecked();
    options.GIF = cb_gif->isChecked();
    options.PNG = cb_png->isChecked();
    options.WebSafe = Check216->isChecked();
    options.Color = Color();
    options.UseWidth = check_width->isChecked();
    options.UseHeight = check_height->isChecked();
    options.PixelWidth = rxSpin_width->value();
    options.PixelHeight = RxSpin_height->value();
    options.UseAmount = check_ImagesPerFile->isChecked();
    options.UsePreview = check_preview->isChecked();
    options.Amount = RxSpin_ImagesPerFile->value();
    options.Center = CheckBox_center->isChecked();
    options.UsePreviousText = Check_PrevText->isChecked();
    options.UseNextText = Check_NextText->isChecked();
    options.TextPreviousImageFile = Edit_prevText->text().toStdString();
    options.TextNextImageFile = Edit_nextText->text().toStdString();
    options.Column = sp_spalten->value();
    options.IncludeSubDirs = check_subdir->isChecked();
    options.HideImageName = check_hideimagename->isChecked();
    options.HideImageSize = check_hideimagesize->isChecked();
    options.HideImageDir = Check_hidedir->isChecked();
    options.PageCaption = Edit_pagecaption->text().toStdString();
    options.UsePageCaption = Cb_pageCaption->isChecked();
    options.UseFont = Check_FontHard1->isChecked();
    options.UseNavFont = Check_FontHard2->isChecked();
    options.UseTitleFont = Check_FontHard3->isChecked();
    // These come from the members that ApplySettings filled and that Font(), NavFont() and
    // TitleFont() let others change in place.
    options.Font = m_font;
    options.NavFont = m_navFont;
    options.TitleFont = m_titleFont;
    return options;
}

StoredSettings Tmainform::CollectSettings()
{
    return StoredSettings { CollectOptions(), m_history.Entries() };
}

// The colour panel is the only holder of the current colour; no member keeps a second copy that
// could differ.
ColorValue Tmainform::Color() const
{
    return color_panel->Color();
}

void Tmainform::SetColor(ColorValue color)
{
    color_panel->SetColor(color);
}

// Collecting the settings happens inside the try as well, so a failure there is reported and
// returns false just like a failed write.
bool Tmainform::FormClose()
{
    try {
        // Creates the directory of the settings file with any missing parents: for
        // "/cfg/a/Lumigal.Ini" that is "/cfg/a". An existing directory is left as it is.
        QDir().mkpath(QFileInfo(m_settingsPath).absolutePath());
        saveSettings(ToNative(m_settingsPath), CollectSettings());
        return true;
    } catch (const std::exception& error) {
        ReportException(error);
        return false;
    }
}

// m_runActive is tested first, so during a run FormClose is not called and nothing is written.
// When saving fails, FormClose has already shown the error before the event is ignored.
void Tmainform::closeEvent(QCloseEvent* event)
{
    // While a run lasts the window takes no input; afterwards a failed save keeps it open
    // so that nothing is lost, and the next close tries again.
    if (!m_runActive && FormClose())
        event->accept();
    else
        event->ignore();
}

} // namespace lumigal::app
