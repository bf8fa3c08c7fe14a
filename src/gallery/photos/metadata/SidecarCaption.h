// SPDX-License-Identifier: MIT
#pragma once

#include "gallery/photos/PhotoInfo.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace lumigal {

class FolderHandle;

/// The most of a caption file that is read; the rest of a longer one is left unread.
inline constexpr std::size_t MaxSidecarBytes = 64 * 1024;

/// The caption file beside a photo: "NAME.txt" for "NAME.jpg" (the last extension replaced).
std::string sidecarPath(std::string_view photoPath);

/// The caption a caption file's text gives: its first line is the title, the other lines the
/// description. Blanks around each line and a leading byte order mark are dropped, and so are
/// empty lines of the description. Text must be valid UTF-8.
PhotoCaption parseCaptionText(std::string_view text);

/// What reading a photo's caption file gave.
struct SidecarCaption {
    std::optional<PhotoCaption> Caption; ///< none when there is no file or it cannot be used
    std::optional<std::string> Warning; ///< names the photo; the caption may still be there
};

/// Reads the caption file beside the photo at photoPath below images (the image folder), which
/// warnings name as shownAs. An album's description file is never a photo's: a photo named
/// "index.jpg" or "README.png" has none. No file, an empty one or a link on the way or at its
/// name (never followed: a caption is only ever the text of a file in the image folder,
/// RegularFile's folder form with LinkRule::Never) gives no caption; a file of more than
/// MaxSidecarBytes gives its start with a warning; text that is not UTF-8 or a file that cannot
/// be read gives a warning and no caption. Opening never waits on a FIFO. Never throws for what
/// the file holds.
SidecarCaption readSidecarCaption(const FolderHandle& images, std::string_view photoPath, const std::string& shownAs);

/// The same for the photo at photoPath, whose folder is reached as its path says.
SidecarCaption readSidecarCaption(const std::string& photoPath);

/// Reads the description of the album of folder (below images; empty for images itself) from
/// its "index.txt", else its "README.txt", as readSidecarCaption reads a photo's; a warning
/// names the file.
SidecarCaption readFolderCaption(const FolderHandle& images, std::string_view folder);

} // namespace lumigal
