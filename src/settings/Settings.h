// SPDX-License-Identifier: MIT
#pragma once

#include "settings/GalleryOptions.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace lumigal {

class IniFile;

/// The last ten image directories for which a gallery was made; entry 0 is the most recent
/// (stored under the key "1"). Empty entries hold no directory.
using DirHistory = std::array<std::string, 10>;

/// Everything the settings file keeps.
struct StoredSettings {
    GalleryOptions Options;
    DirHistory History;
    bool operator==(const StoredSettings&) const = default;
};

/// $XDG_CONFIG_HOME/Lumigal.Ini, else ~/.config/Lumigal.Ini.
std::string defaultSettingsPath();

/// Reads the settings file at path (a missing file gives every default) with all load steps:
/// a "LastDir" that is not an enterable directory falls back to startupDir without a message,
/// the output name is made relative to the image directory, the numbers are clamped.
/// Does not change the current directory. Never throws for bad content; throws SettingsError
/// naming the file only when the file exists but cannot be read (the caller then goes on with
/// the defaults, loadSettings(IniFile{}, startupDir)).
StoredSettings loadSettings(const std::string& path, const std::string& startupDir);

/// The load steps on a settings document already read (or built, as the command line does).
/// imageDir, when given, is taken as the "LastDir" value in place of the stored one, exactly as
/// it is (the command line's DIRECTORY, whose name the text rules of the file must not trim).
StoredSettings loadSettings(
    const IniFile& ini, const std::string& startupDir, const std::optional<std::string>& imageDir = std::nullopt);

/// Stores the settings into the file at path, in place and atomically: unknown sections, keys
/// and comments of an existing file are kept. Throws SettingsError naming the file on failure;
/// the old file then stays whole. A file the user may not write (for the superuser: one without
/// any write permission bit) is refused, never replaced through its folder.
void saveSettings(const std::string& path, const StoredSettings& settings);

/// Writes every key of the settings into the document, in the order of the file.
void storeSettings(IniFile& ini, const StoredSettings& settings);

/// The file saveSettings writes from the settings into an empty file.
std::string settingsFileText(const StoredSettings& settings);

/// True for a section and key the program reads (letter case ignored), "Thumb" /
/// "NameExtensionPrev" included.
bool isKnownSettingsKey(std::string_view section, std::string_view key);

/// 0 when dir names a directory that this process may enter, else the reason as an errno
/// value. Does not change the current directory.
int directoryEntryError(const std::string& dir);

} // namespace lumigal
