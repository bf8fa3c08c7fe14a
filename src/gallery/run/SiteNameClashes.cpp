// SPDX-License-Identifier: MIT
#include "gallery/run/SiteNameClashes.h"

#include "common/Error.h"
#include "common/PathRules.h"
#include "gallery/site/SiteAlbums.h"
#include "gallery/site/SiteFolder.h"

#include <charconv>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>

namespace lumigal {

namespace {

// The number of the page of an album that name is ("index.html" 0, "index_3.html" 3), as
// pageFileName names them.
std::optional<std::uint64_t> albumPageNumber(std::string_view name)
{
    if (name == SiteIndexName)
        return 0;
    constexpr std::string_view Start = "index_";
    constexpr std::string_view End = ".html";
    if (!name.starts_with(Start) || !name.ends_with(End))
        return std::nullopt;
    // The subtraction can't wrap: the prefix ends in "_" and the suffix starts with ".", so they
    // never overlap and a name that passed both tests has at least 11 characters.
    const std::string_view digits = name.substr(Start.size(), name.size() - Start.size() - End.size());
    std::uint64_t number = 0;
    const auto [stop, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    // The whole middle part must be a number that fits 64 bits. A leading zero is refused too, so
    // "index_03.html" and "index_0.html" are no page numbers; page 0 is matched above by its own
    // name.
    if (error != std::errc() || stop != digits.data() + digits.size() || digits.empty() || digits.front() == '0')
        return std::nullopt;
    return number;
}

// folder is relative to the image folder and inSite to the site folder; each is joined to its root
// here for the message.
[[noreturn]] void refuse(
    const RunPlan& plan, const std::string& what, const std::string& folder, const std::string& inSite)
{
    throw Error(what + " and the folder \"" + paths::joinPath(plan.Settings.LastDir, folder) + "\" would both be \""
        + paths::joinPath(plan.SiteFolder, inSite) + "\" in the site. Nothing was written; rename one of them.");
}

} // namespace

// Works in two passes: the first gathers the folders with a suspicious name, the second tests each
// photo lying beside one and counts the photos per folder. The album pages come last because they
// need the complete counts.
void checkSiteNameClashes(const RunPlan& plan, const FileSearch& found, const std::vector<FoundFormat>& formats,
    const PictureRenames& renames)
{
    const std::string& imageDir = plan.Settings.LastDir;
    // Every folder that holds photos, and every folder above one, has its folder of pages and of
    // pictures in the site. Only those named as a page or a picture may meet one.
    std::unordered_map<std::uint64_t, std::string> folderOf; // by the search's number of a folder
    std::set<std::string> suspects;
    std::string path;
    for (std::size_t i = 0; i < found.foundCount(); ++i) {
        // Only the first photo of a folder pays for building the path and walking up.
        const auto [at, fresh] = folderOf.try_emplace(found.foundFolder(i));
        if (!fresh)
            continue;
        path.clear();
        found.appendRelativePath(i, path);
        // Copied, because path is overwritten for the next folder.
        at->second = std::string(paths::parentDir(path));
        for (std::string_view dir = at->second; !dir.empty(); dir = paths::parentDir(dir)) {
            const std::string_view name = paths::fileName(dir);
            if (name.ends_with(".html") || name.ends_with(".jpg") || name.ends_with(".png"))
                suspects.emplace(dir);
        }
    }
    if (suspects.empty())
        return;
    // A page or picture can only meet a folder in the same parent folder, so photos elsewhere are
    // skipped. The views point into suspects, which must not change from here on.
    std::set<std::string_view> parents;
    for (const std::string& suspect : suspects)
        parents.insert(paths::parentDir(suspect));

    // Keyed by views of the strings in folderOf, which has to outlive it unchanged.
    std::map<std::string_view, std::int64_t> photosIn;
    for (const FoundFormat& format : formats) {
        for (std::size_t i = format.Found.Begin; i < format.Found.End; ++i) {
            const std::string& dir = folderOf.at(found.foundFolder(i));
            if (!parents.contains(dir))
                continue;
            ++photosIn[dir];
            path.clear();
            found.appendRelativePath(i, path);
            const std::string photo = "the photo \"" + paths::joinPath(imageDir, path) + "\"";
            // For the photo "a/x.jpg" this looks for a folder "a/x.jpg.html".
            if (plan.Viewer && suspects.contains(path + ".html"))
                refuse(plan, "The page of " + photo, path + ".html", photoPagePath(path, 0));
            if (const std::string picture = picturePath(renames, i, path, *format.Format); suspects.contains(picture))
                refuse(plan, "The pictures of " + photo, picture,
                    paths::joinPath(pictureSizeRow(PictureSize::Thumbnail).Folder, picture));
        }
    }
    if (!plan.Albums)
        return;
    for (const std::string& suspect : suspects) {
        const std::string_view album = paths::parentDir(suspect);
        const std::optional<std::uint64_t> page = albumPageNumber(paths::fileName(suspect));
        // The top album's pages lie beside the albums' folder, not in it.
        if (album.empty() || !page)
            continue;
        const auto photos = photosIn.find(album);
        // Pages count from 0, so a folder "index_3.html" clashes only when its album has at least
        // 4 pages. An album without an entry has no photos of its own.
        if (*page < plan.pageCount(photos == photosIn.end() ? 0 : photos->second))
            refuse(plan, "The pages of the album \"" + paths::joinPath(imageDir, album) + "\"", suspect,
                std::string(SiteAlbumsFolder) + "/" + suspect);
    }
}

} // namespace lumigal
