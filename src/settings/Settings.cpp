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
std::string RelativeOutputName(const std::string& name, const std::string& imageDir)
{
    if (!paths::IsInsideDir(name, imageDir))
        return name;
    std::string relative = paths::RelativeToDir(name, imageDir);
    const auto start = relative.find_first_not_of(paths::Separator);
    return start == std::string::npos ? name : relative.substr(start);
}

void ReadFontStyles(const IniFile& ini, const std::string& prefix, FontSpec& font)
{
    font.Bold = ini.ReadBool("Fonts", prefix + "Bold", false);
    font.Italic = ini.ReadBool("Fonts", prefix + "Italic", false);
    font.Underline = ini.ReadBool("Fonts", prefix + "Underline", false);
    font.StrikeOut = ini.ReadBool("Fonts", prefix + "StrikeOut", false);
}

void WriteFontStyles(IniFile& ini, const std::string& prefix, const FontSpec& font)
{
    ini.WriteBool("Fonts", prefix + "Bold", font.Bold);
    ini.WriteBool("Fonts", prefix + "Italic", font.Italic);
    ini.WriteBool("Fonts", prefix + "Underline", font.Underline);
    ini.WriteBool("Fonts", prefix + "StrikeOut", font.StrikeOut);
}

} // namespace

std::string DefaultSettingsPath()
{
    // Only an absolute XDG_CONFIG_HOME counts; a relative one is to be ignored.
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config && config[0] == paths::Separator)
        return paths::JoinPath(config, FileName);
    std::string home;
    if (const char* env = std::getenv("HOME"); env && *env)
        home = env;
    else if (const passwd* user = ::getpwuid(::getuid()); user && user->pw_dir)
        home = user->pw_dir;
    return paths::JoinPath(paths::JoinPath(home.empty() ? "/" : home, ".config"), FileName);
}

int DirectoryEntryError(const std::string& dir)
{
    struct stat info { };
    if (::stat(dir.c_str(), &info) != 0)
        return errno;
    if (!S_ISDIR(info.st_mode))
        return ENOTDIR;
    return ::access(dir.c_str(), X_OK) == 0 ? 0 : errno;
}

StoredSettings LoadSettings(const std::string& path, const std::string& startupDir)
{
    return LoadSettings(IniFile::Load(path), startupDir);
}

StoredSettings LoadSettings(
    const IniFile& ini, const std::string& startupDir, const std::optional<std::string>& imageDir)
{
    StoredSettings settings;
    GalleryOptions& o = settings.Options;

    // The image directory: the stored one when it can be entered, else the start-up directory.
    const std::string startDir = paths::MakeAbsoluteNormal(startupDir, paths::CurrentDirectory());
    // A missing or empty value names no directory (not even a folder of that name below the
    // start-up directory, as a placeholder default would).
    const std::string stored = imageDir ? *imageDir : ini.ReadString("Main", "LastDir", "");
    const std::string lastDir = stored.empty() ? startDir : paths::MakeAbsoluteNormal(stored, startDir);
    o.LastDir = DirectoryEntryError(lastDir) == 0 ? lastDir : startDir;

    o.OuputFile = RelativeOutputName(ini.ReadString("Main", "OuputFile", "images.html"), o.LastDir);
    o.Backgroundpattern = ini.ReadString("Main", "Backgroundpattern", "");

    o.JPG = ini.ReadBool("Pictures", "JPG", true);
    o.JPEG = ini.ReadBool("Pictures", "JPEG", true);
    o.GIF = ini.ReadBool("Pictures", "GIF", true);
    o.PNG = ini.ReadBool("Pictures", "PNG", true);

    o.WebSafe = ini.ReadBool("Color", "WebSafe", true);
    // Colours stay plain: anything outside 0 to 0xFFFFFF reads as the default.
    const std::int32_t color = ini.ReadInteger("Color", "Value", static_cast<std::int32_t>(White));
    o.Color = color >= 0 && color <= static_cast<std::int32_t>(White) ? static_cast<ColorValue>(color) : White;

    o.UseWidth = ini.ReadBool("Pictures", "UseWidth", false);
    o.UseHeight = ini.ReadBool("Pictures", "UseHeight", false);
    o.PixelWidth = ini.ReadInteger("Pictures", "PixelWidth", 100);
    o.PixelHeight = ini.ReadInteger("Pictures", "PixelHeight", 100);
    o.UseAmount = ini.ReadBool("Pictures", "UseAmount", false);
    o.Amount = ini.ReadInteger("Pictures", "Amount", 12);
    o.Center = ini.ReadBool("Pictures", "Center", false);

    o.UsePreviousText = ini.ReadBool("Pages", "UsePreviousText", false);
    o.UseNextText = ini.ReadBool("Pages", "UseNextText", false);
    o.TextPreviousImageFile = ini.ReadString("Pages", "TextPreviousImageFile", "Previous page");
    o.TextNextImageFile = ini.ReadString("Pages", "TextNextImageFile", "Next page");

    o.Column = ini.ReadInteger("Misc", "Column", 1);
    o.IncludeSubDirs = ini.ReadBool("Misc", "IncludeSubDirs", false);
    o.UsePreview = ini.ReadBool("Pictures", "UsePreview", false);
    o.HideImageName = ini.ReadBool("Misc", "HideImageName", false);
    o.HideImageSize = ini.ReadBool("Misc", "HideImageSize", false);
    o.HideImageDir = ini.ReadBool("Misc", "HideImageDir", false);
    o.ClampNumbers();

    o.PageCaption = ini.ReadString("Misc", "PageCaption", "Images:");
    o.UsePageCaption = ini.ReadBool("Misc", "UsePageCaption", true);

    o.UseFont = ini.ReadBool("Fonts", "UseFont", false);
    o.UseNavFont = ini.ReadBool("Fonts", "UseNavFont", false);
    o.UseTitleFont = ini.ReadBool("Fonts", "UseTitleFont", false);

    // An old key decides whether the description font's face is taken from the file.
    if (ini.ReadBool("Thumb", "NameExtensionPrev", true))
        o.Font.Name = ini.ReadString("Fonts", "Font", "Arial");
    o.Font.Size = ini.ReadInteger("Fonts", "Fontsize", 12);
    ReadFontStyles(ini, "Font", o.Font);

    o.NavFont.Name = ini.ReadString("Fonts", "NavFont", "Arial");
    o.NavFont.Size = ini.ReadInteger("Fonts", "NavFontsize", 14);
    ReadFontStyles(ini, "NavFont", o.NavFont);

    // The title font keeps no style, and no font keeps its colour.
    o.TitleFont.Name = ini.ReadString("Fonts", "TitleFont", "Arial");
    o.TitleFont.Size = ini.ReadInteger("Fonts", "TitleFontSize", 14);

    for (std::size_t i = 0; i < settings.History.size(); ++i)
        settings.History[i] = ini.ReadString("DirHistory", std::to_string(i + 1), "");
    return settings;
}

void StoreSettings(IniFile& ini, const StoredSettings& settings)
{
    const GalleryOptions& o = settings.Options;
    ini.Write("Main", "OuputFile", o.OuputFile);
    ini.Write("Main", "LastDir", o.LastDir);
    ini.Write("Main", "Backgroundpattern", o.Backgroundpattern);
    ini.WriteBool("Pictures", "JPG", o.JPG);
    ini.WriteBool("Pictures", "JPEG", o.JPEG);
    ini.WriteBool("Pictures", "GIF", o.GIF);
    ini.WriteBool("Pictures", "PNG", o.PNG);
    ini.WriteBool("Color", "WebSafe", o.WebSafe);
    ini.WriteInteger("Color", "Value", o.Color);
    ini.WriteBool("Pictures", "UseWidth", o.UseWidth);
    ini.WriteBool("Pictures", "UseHeight", o.UseHeight);
    ini.WriteInteger("Pictures", "PixelWidth", o.PixelWidth);
    ini.WriteInteger("Pictures", "PixelHeight", o.PixelHeight);
    ini.WriteBool("Pictures", "UseAmount", o.UseAmount);
    ini.WriteBool("Pictures", "UsePreview", o.UsePreview);
    ini.WriteInteger("Pictures", "Amount", o.Amount);
    ini.WriteBool("Pictures", "Center", o.Center);
    ini.WriteBool("Pages", "UsePreviousText", o.UsePreviousText);
    ini.WriteBool("Pages", "UseNextText", o.UseNextText);
    ini.Write("Pages", "TextPreviousImageFile", o.TextPreviousImageFile);
    ini.Write("Pages", "TextNextImageFile", o.TextNextImageFile);
    ini.WriteInteger("Misc", "Column", o.Column);
    ini.WriteBool("Misc", "IncludeSubDirs", o.IncludeSubDirs);
    ini.WriteBool("Misc", "HideImageName", o.HideImageName);
    ini.WriteBool("Misc", "HideImageSize", o.HideImageSize);
    ini.WriteBool("Misc", "HideImageDir", o.HideImageDir);
    ini.Write("Misc", "PageCaption", o.PageCaption);
    ini.WriteBool("Misc", "UsePageCaption", o.UsePageCaption);
    ini.WriteBool("Fonts", "UseFont", o.UseFont);
    ini.WriteBool("Fonts", "UseNavFont", o.UseNavFont);
    ini.WriteBool("Fonts", "UseTitleFont", o.UseTitleFont);
    ini.Write("Fonts", "Font", o.Font.Name);
    ini.WriteInteger("Fonts", "Fontsize", o.Font.Size);
    WriteFontStyles(ini, "Font", o.Font);
    ini.Write("Fonts", "NavFont", o.NavFont.Name);
    ini.WriteInteger("Fonts", "NavFontsize", o.NavFont.Size);
    WriteFontStyles(ini, "NavFont", o.NavFont);
    ini.Write("Fonts", "TitleFont", o.TitleFont.Name);
    ini.WriteInteger("Fonts", "TitleFontSize", o.TitleFont.Size);
    for (std::size_t i = 0; i < settings.History.size(); ++i)
        ini.Write("DirHistory", std::to_string(i + 1), settings.History[i]);
}

void SaveSettings(const std::string& path, const StoredSettings& settings)
{
    // The existing file is read first so that whatever it holds besides our keys survives; a
    // file that cannot be read is not replaced.
    IniFile ini = IniFile::Load(path);
    StoreSettings(ini, settings);
    ini.Save(path);
}

std::string SettingsFileText(const StoredSettings& settings)
{
    IniFile ini;
    StoreSettings(ini, settings);
    return ini.ToString();
}

bool IsKnownSettingsKey(std::string_view section, std::string_view key)
{
    static const IniFile everyKey = [] {
        IniFile ini;
        StoreSettings(ini, StoredSettings {});
        ini.WriteBool("Thumb", "NameExtensionPrev", true);
        return ini;
    }();
    return everyKey.RawValue(section, key).has_value();
}

} // namespace lumigal
