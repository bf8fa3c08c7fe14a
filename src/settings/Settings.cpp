#include "settings/Settings.h"

#include "common/PathRules.h"
#include "settings/IniFile.h"

#include <cerrno>
#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lumigal {

namespace {

constexpr const char* FileName = "Lumigal.Ini";

// The output name as the image directory sees it: a name inside the directory loses the
// directory and its separator (extra separators too, so the result never turns absolute).
std::string relativeOutputName(const std::string& name, const std::string& imageDir)
{
    if (!paths::isInsideDir(name, imageDir))
        return name;
    std::string relative = paths::relativeToDir(name, imageDir);
    const auto start = relative.find_first_not_of(paths::Separator);
    return start == std::string::npos ? name : relative.substr(start);
}

void readFontStyles(const IniFile& ini, const std::string& prefix, FontSpec& font)
{
    font.Bold = ini.readBool("Fonts", prefix + "Bold", false);
    font.Italic = ini.readBool("Fonts", prefix + "Italic", false);
    font.Underline = ini.readBool("Fonts", prefix + "Underline", false);
    font.StrikeOut = ini.readBool("Fonts", prefix + "StrikeOut", false);
}

void writeFontStyles(IniFile& ini, const std::string& prefix, const FontSpec& font)
{
    ini.writeBool("Fonts", prefix + "Bold", font.Bold);
    ini.writeBool("Fonts", prefix + "Italic", font.Italic);
    ini.writeBool("Fonts", prefix + "Underline", font.Underline);
    ini.writeBool("Fonts", prefix + "StrikeOut", font.StrikeOut);
}

} // namespace

std::string defaultSettingsPath()
{
    // Only an absolute XDG_CONFIG_HOME counts; a relative one is to be ignored.
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config && paths::isAbsolute(config))
        return paths::joinPath(config, FileName);
    std::string home;
    if (const char* env = std::getenv("HOME"); env && *env)
        home = env;
    else if (const passwd* user = ::getpwuid(::getuid()); user && user->pw_dir)
        home = user->pw_dir;
    return paths::joinPath(paths::joinPath(home.empty() ? "/" : home, ".config"), FileName);
}

int directoryEntryError(const std::string& dir)
{
    struct stat info { };
    if (::stat(dir.c_str(), &info) != 0)
        return errno;
    if (!S_ISDIR(info.st_mode))
        return ENOTDIR;
    return ::access(dir.c_str(), X_OK) == 0 ? 0 : errno;
}

StoredSettings loadSettings(const std::string& path, const std::string& startupDir)
{
    return loadSettings(IniFile::load(path), startupDir);
}

StoredSettings loadSettings(
    const IniFile& ini, const std::string& startupDir, const std::optional<std::string>& imageDir)
{
    StoredSettings settings;
    GalleryOptions& o = settings.Options;

    // The image directory: the stored one when it can be entered, else the start-up directory.
    const std::string startDir = paths::makeAbsoluteNormal(startupDir, paths::currentDirectory());
    // A missing or empty value names no directory (not even a folder of that name below the
    // start-up directory, as a placeholder default would).
    const std::string stored = imageDir ? *imageDir : ini.readString("Main", "LastDir", "");
    const std::string lastDir = stored.empty() ? startDir : paths::makeAbsoluteNormal(stored, startDir);
    o.LastDir = directoryEntryError(lastDir) == 0 ? lastDir : startDir;

    o.OutputFile = relativeOutputName(ini.readString("Main", "OuputFile", "images.html"), o.LastDir);
    o.BackgroundPattern = ini.readString("Main", "Backgroundpattern", "");

    o.JPG = ini.readBool("Pictures", "JPG", true);
    o.JPEG = ini.readBool("Pictures", "JPEG", true);
    o.GIF = ini.readBool("Pictures", "GIF", true);
    o.PNG = ini.readBool("Pictures", "PNG", true);

    o.WebSafe = ini.readBool("Color", "WebSafe", true);
    // Colours stay plain: anything outside 0 to 0xFFFFFF reads as the default.
    const std::int32_t color = ini.readInteger("Color", "Value", static_cast<std::int32_t>(White));
    o.Color = color >= 0 && color <= static_cast<std::int32_t>(White) ? static_cast<ColorValue>(color) : White;

    o.UseWidth = ini.readBool("Pictures", "UseWidth", false);
    o.UseHeight = ini.readBool("Pictures", "UseHeight", false);
    o.PixelWidth = ini.readInteger("Pictures", "PixelWidth", 100);
    o.PixelHeight = ini.readInteger("Pictures", "PixelHeight", 100);
    o.UseAmount = ini.readBool("Pictures", "UseAmount", false);
    o.Amount = ini.readInteger("Pictures", "Amount", 12);
    o.Center = ini.readBool("Pictures", "Center", false);

    o.UsePreviousText = ini.readBool("Pages", "UsePreviousText", false);
    o.UseNextText = ini.readBool("Pages", "UseNextText", false);
    o.TextPreviousImageFile = ini.readString("Pages", "TextPreviousImageFile", "Previous page");
    o.TextNextImageFile = ini.readString("Pages", "TextNextImageFile", "Next page");

    o.Column = ini.readInteger("Misc", "Column", 1);
    o.IncludeSubDirs = ini.readBool("Misc", "IncludeSubDirs", false);
    o.UsePreview = ini.readBool("Pictures", "UsePreview", false);
    o.HideImageName = ini.readBool("Misc", "HideImageName", false);
    o.HideImageSize = ini.readBool("Misc", "HideImageSize", false);
    o.HideImageDir = ini.readBool("Misc", "HideImageDir", false);
    o.clampNumbers();

    o.PageCaption = ini.readString("Misc", "PageCaption", "Images:");
    o.UsePageCaption = ini.readBool("Misc", "UsePageCaption", true);

    o.UseFont = ini.readBool("Fonts", "UseFont", false);
    o.UseNavFont = ini.readBool("Fonts", "UseNavFont", false);
    o.UseTitleFont = ini.readBool("Fonts", "UseTitleFont", false);

    // An old key decides whether the description font's face is taken from the file.
    if (ini.readBool("Thumb", "NameExtensionPrev", true))
        o.Font.Name = ini.readString("Fonts", "Font", "Arial");
    o.Font.Size = ini.readInteger("Fonts", "Fontsize", 12);
    readFontStyles(ini, "Font", o.Font);

    o.NavFont.Name = ini.readString("Fonts", "NavFont", "Arial");
    o.NavFont.Size = ini.readInteger("Fonts", "NavFontsize", 14);
    readFontStyles(ini, "NavFont", o.NavFont);

    // The title font keeps no style, and no font keeps its colour.
    o.TitleFont.Name = ini.readString("Fonts", "TitleFont", "Arial");
    o.TitleFont.Size = ini.readInteger("Fonts", "TitleFontSize", 14);

    for (std::size_t i = 0; i < settings.History.size(); ++i)
        settings.History[i] = ini.readString("DirHistory", std::to_string(i + 1), "");
    return settings;
}

void storeSettings(IniFile& ini, const StoredSettings& settings)
{
    const GalleryOptions& o = settings.Options;
    ini.write("Main", "OuputFile", o.OutputFile);
    ini.write("Main", "LastDir", o.LastDir);
    ini.write("Main", "Backgroundpattern", o.BackgroundPattern);
    ini.writeBool("Pictures", "JPG", o.JPG);
    ini.writeBool("Pictures", "JPEG", o.JPEG);
    ini.writeBool("Pictures", "GIF", o.GIF);
    ini.writeBool("Pictures", "PNG", o.PNG);
    ini.writeBool("Color", "WebSafe", o.WebSafe);
    ini.writeInteger("Color", "Value", o.Color);
    ini.writeBool("Pictures", "UseWidth", o.UseWidth);
    ini.writeBool("Pictures", "UseHeight", o.UseHeight);
    ini.writeInteger("Pictures", "PixelWidth", o.PixelWidth);
    ini.writeInteger("Pictures", "PixelHeight", o.PixelHeight);
    ini.writeBool("Pictures", "UseAmount", o.UseAmount);
    ini.writeBool("Pictures", "UsePreview", o.UsePreview);
    ini.writeInteger("Pictures", "Amount", o.Amount);
    ini.writeBool("Pictures", "Center", o.Center);
    ini.writeBool("Pages", "UsePreviousText", o.UsePreviousText);
    ini.writeBool("Pages", "UseNextText", o.UseNextText);
    ini.write("Pages", "TextPreviousImageFile", o.TextPreviousImageFile);
    ini.write("Pages", "TextNextImageFile", o.TextNextImageFile);
    ini.writeInteger("Misc", "Column", o.Column);
    ini.writeBool("Misc", "IncludeSubDirs", o.IncludeSubDirs);
    ini.writeBool("Misc", "HideImageName", o.HideImageName);
    ini.writeBool("Misc", "HideImageSize", o.HideImageSize);
    ini.writeBool("Misc", "HideImageDir", o.HideImageDir);
    ini.write("Misc", "PageCaption", o.PageCaption);
    ini.writeBool("Misc", "UsePageCaption", o.UsePageCaption);
    ini.writeBool("Fonts", "UseFont", o.UseFont);
    ini.writeBool("Fonts", "UseNavFont", o.UseNavFont);
    ini.writeBool("Fonts", "UseTitleFont", o.UseTitleFont);
    ini.write("Fonts", "Font", o.Font.Name);
    ini.writeInteger("Fonts", "Fontsize", o.Font.Size);
    writeFontStyles(ini, "Font", o.Font);
    ini.write("Fonts", "NavFont", o.NavFont.Name);
    ini.writeInteger("Fonts", "NavFontsize", o.NavFont.Size);
    writeFontStyles(ini, "NavFont", o.NavFont);
    ini.write("Fonts", "TitleFont", o.TitleFont.Name);
    ini.writeInteger("Fonts", "TitleFontSize", o.TitleFont.Size);
    for (std::size_t i = 0; i < settings.History.size(); ++i)
        ini.write("DirHistory", std::to_string(i + 1), settings.History[i]);
}

void saveSettings(const std::string& path, const StoredSettings& settings)
{
    // The existing file is read first so that whatever it holds besides our keys survives; a
    // file that cannot be read is not replaced.
    IniFile ini = IniFile::load(path);
    storeSettings(ini, settings);
    ini.save(path);
}

std::string settingsFileText(const StoredSettings& settings)
{
    IniFile ini;
    storeSettings(ini, settings);
    return ini.toString();
}

bool isKnownSettingsKey(std::string_view section, std::string_view key)
{
    static const IniFile everyKey = [] {
        IniFile ini;
        storeSettings(ini, StoredSettings {});
        ini.writeBool("Thumb", "NameExtensionPrev", true);
        return ini;
    }();
    return everyKey.rawValue(section, key).has_value();
}

} // namespace lumigal
