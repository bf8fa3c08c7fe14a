#pragma once

#include "settings/GalleryOptions.h"

#include <array>
#include <string>

namespace lumigal {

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
std::string DefaultSettingsPath();

/// Reads the settings file at path (a missing file gives every default) with all load steps:
/// a "LastDir" that is not an enterable directory falls back to startupDir without a message,
/// the output name is made relative to the image directory, the numbers are clamped.
/// Does not change the current directory. Never throws for bad content.
StoredSettings LoadSettings(const std::string& path, const std::string& startupDir);

/// Stores the settings into the file at path, in place and atomically: unknown sections, keys
/// and comments of an existing file are kept. Throws SettingsError naming the file on failure;
/// the old file then stays whole.
void SaveSettings(const std::string& path, const StoredSettings& settings);

} // namespace lumigal
