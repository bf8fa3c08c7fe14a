// SPDX-License-Identifier: MIT
#include "gallery/photos/metadata/MetadataCacheFolder.h"

#include "common/Error.h"
#include "common/PathRules.h"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace lumigal {

namespace {

// Why folder may not hold the caches: another user's, or (with othersMayWrite false) one that
// others could fill or empty. Empty when it may.
std::string ownerProblem(const FolderHandle& folder, bool othersMayWrite)
{
    struct stat info { };
    if (::fstat(folder.fd(), &info) != 0)
        return IoError::fromErrno("use the folder", folder.path(), errno).what();
    if (info.st_uid != ::geteuid())
        return "Cannot use the folder \"" + folder.path() + "\": it belongs to another user";
    if (!othersMayWrite && (info.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return "Cannot use the folder \"" + folder.path() + "\": other users may write to it";
    return {};
}

} // namespace

std::string cacheHome()
{
    // Only an absolute XDG_CACHE_HOME counts; a relative one is to be ignored.
    if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache && paths::isAbsolute(cache))
        return cache;
    if (const char* env = std::getenv("HOME"); env && paths::isAbsolute(env))
        return paths::joinPath(env, ".cache");
    if (const std::string home = paths::accountHome(); paths::isAbsolute(home))
        return paths::joinPath(home, ".cache");
    return {};
}

MetadataCacheFolder openMetadataCacheFolder(bool create)
{
    MetadataCacheFolder opened;
    const std::string home = cacheHome();
    if (home.empty())
        return opened;
    try {
        // The cache home is where the user put it, links on its way included; only what lies
        // below it is this program's to make, and reached one name at a time.
        if (create) {
            if (::mkdir(home.c_str(), 0700) != 0 && errno != EEXIST)
                throw IoError::fromErrno("create the folder", home, errno);
        } else if (struct stat info {}; ::stat(home.c_str(), &info) != 0 && errno == ENOENT) {
            return opened; // no cache yet
        }
        FolderHandle folder = FolderHandle::open(home, false);
        if (std::string problem = ownerProblem(folder, true); !problem.empty()) {
            opened.Problem = std::move(problem);
            return opened;
        }
        for (const char* name : { "lumigal", "metadata" }) {
            if (create && ::mkdirat(folder.fd(), name, 0700) != 0 && errno != EEXIST)
                throw IoError::fromErrno("create the folder", folder.pathOf(name), errno);
            FolderHandle below = create ? folder.subfolder(name, false) : folder.findSubfolder(name);
            if (!below)
                return opened; // none yet
            if (std::string problem = ownerProblem(below, false); !problem.empty()) {
                opened.Problem = std::move(problem);
                return opened;
            }
            folder = std::move(below);
        }
        opened.Folder = std::move(folder);
    } catch (const Error& error) {
        opened.Problem = error.what();
    }
    return opened;
}

} // namespace lumigal
