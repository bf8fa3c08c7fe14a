// SPDX-License-Identifier: MIT
#pragma once

#include "common/FolderHandle.h"

#include <string>

namespace lumigal {

/// The folder the metadata caches are kept in, as a run may use it.
struct MetadataCacheFolder {
    FolderHandle Folder; ///< closed when there is none yet, or when it may not be used
    std::string Problem; ///< why a folder that is there may not be used; empty otherwise
};

/// The user's cache home: $XDG_CACHE_HOME when it is absolute, else ~/.cache; empty when the
/// user has no home.
std::string cacheHome();

/// Opens "lumigal/metadata" below the cache home, one name at a time and never through a
/// symbolic link; with create, the missing folders are made private to the user (0700), the
/// cache home too. A cache home that belongs to another user (a run as root with a user's home
/// writes nothing there), and a folder below it that is a link or no folder, belongs to another
/// user or may be written by others, is not used: Problem says why. Never throws.
MetadataCacheFolder openMetadataCacheFolder(bool create);

} // namespace lumigal
