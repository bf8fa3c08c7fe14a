// SPDX-License-Identifier: MIT
#include "settings/Settings.h"

#include "common/Error.h"
#include "common/PathRules.h"
#include "settings/IniFile.h"
#include "settings/OptionTable.h"

#include <cerrno>
#include <cstdlib>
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

void readOption(const IniFile& ini, const StoredOption& option, GalleryOptions& options)
{
    static const GalleryOptions defaults;
    switch (option.Kind) {
    case OptionKind::Flag:
        option.field<bool>(options) = ini.readBool(option.Section, option.Key, option.field<bool>(defaults));
        break;
    case OptionKind::Number:
        option.field<std::int32_t>(options)
            = ini.readInteger(option.Section, option.Key, option.field<std::int32_t>(defaults));
        break;
    case OptionKind::Color: {
        // Colours stay plain: anything outside 0 to 0xFFFFFF reads as the default.
        const ColorValue fallback = option.field<ColorValue>(defaults);
        const std::int32_t color = ini.readInteger(option.Section, option.Key, static_cast<std::int32_t>(fallback));
        option.field<ColorValue>(options) = isPlainColor(color) ? static_cast<ColorValue>(color) : fallback;
        break;
    }
    case OptionKind::Text:
        option.field<std::string>(options)
            = ini.readString(option.Section, option.Key, option.field<std::string>(defaults));
        break;
    }
}

// A settings file the user may not write is left alone, as a text editor does: replacing it
// through the folder would quietly undo the user's choice to protect it. The superuser may
// write anything, so for it a file without any write permission bit counts as read-only.
void refuseReadOnlyFile(const std::string& path)
{
    struct stat info { };
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return; // a missing file is created; anything else is refused by the writer
    int error = 0;
    if (::access(path.c_str(), W_OK) != 0)
        error = errno;
    else if (::geteuid() == 0 && (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        error = EACCES;
    if (error == EACCES || error == EPERM || error == EROFS)
        throw SettingsError("Cannot save the settings file \"" + path + "\": it is read-only");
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
    else
        home = paths::accountHome();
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
    for (const StoredOption& option : storedOptions())
        readOption(ini, option, o);
    o.clampNumbers();

    // The image directory: the stored one when it can be entered, else the start-up directory.
    const std::string startDir = paths::makeAbsoluteNormal(startupDir, paths::currentDirectory());
    // A missing or empty value names no directory (not even a folder of that name below the
    // start-up directory, as a placeholder default would).
    const std::string stored = imageDir ? *imageDir : o.LastDir;
    const std::string lastDir = stored.empty() ? startDir : paths::makeAbsoluteNormal(stored, startDir);
    o.LastDir = directoryEntryError(lastDir) == 0 ? lastDir : startDir;

    o.OutputFile = relativeOutputName(o.OutputFile, o.LastDir);

    // An old key decides whether the description font's face is taken from the file.
    if (!ini.readBool(FontGuardSection, FontGuardKey, true))
        o.Font.Name = GalleryOptions {}.Font.Name;

    for (std::size_t i = 0; i < settings.History.size(); ++i)
        settings.History[i] = ini.readString(HistorySection, std::to_string(i + 1), "");
    return settings;
}

namespace {

// A key added to an existing section is left out while it holds its default and the file
// does not hold it yet.
bool isWritten(const IniFile& ini, const StoredOption& option, const std::string& value)
{
    return !option.WrittenWhenSet || ini.rawValue(option.Section, option.Key)
        || value != storedValueText(option, GalleryOptions {});
}

void storeOption(IniFile& ini, const StoredOption& option, const GalleryOptions& options)
{
    const std::string value = storedValueText(option, options);
    if (isWritten(ini, option, value))
        ini.write(option.Section, option.Key, value);
}

} // namespace

void storeSettings(IniFile& ini, const StoredSettings& settings)
{
    for (const StoredOption& option : storedOptions())
        if (!option.AfterHistory)
            storeOption(ini, option, settings.Options);
    for (std::size_t i = 0; i < settings.History.size(); ++i)
        ini.write(HistorySection, std::to_string(i + 1), settings.History[i]);
    for (const StoredOption& option : storedOptions())
        if (option.AfterHistory)
            storeOption(ini, option, settings.Options);
}

void saveSettings(const std::string& path, const StoredSettings& settings)
{
    // The existing file is read first so that whatever it holds besides our keys survives; a
    // file that cannot be read is not replaced.
    refuseReadOnlyFile(path);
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
    if (findStoredOption(section, key))
        return true;
    if (sameSettingsName(section, FontGuardSection))
        return sameSettingsName(key, FontGuardKey);
    if (!sameSettingsName(section, HistorySection))
        return false;
    for (std::size_t i = 1; i <= DirHistory {}.size(); ++i)
        if (key == std::to_string(i))
            return true;
    return false;
}

} // namespace lumigal
