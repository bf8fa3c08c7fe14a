// SPDX-License-Identifier: MIT
#include "gallery/pictures/PictureRenames.h"

#include "common/AsciiCase.h"
#include "thumbnails/ThumbnailMaker.h"

#include <map>
#include <unordered_set>

namespace lumigal {

namespace {

// True when the pictures of a format's photos keep the photos' own names (".jpg" as JPEG);
// the others are given an ending, which is how two photos can come to one name.
bool keepsNames(const ImageFormat& format)
{
    const std::string name = std::string("x").append(format.suffix());
    return thumbnailRelativePath(name, format.Thumbnail) == name;
}

} // namespace

PictureRenames pictureRenames(const FileSearch& found, const std::vector<FoundFormat>& formats)
{
    struct Photo {
        std::size_t Found;
        const ImageFormat* Format;
    };
    // The pictures that are given a name, by that name: unless there are any, no two meet.
    std::unordered_map<std::string, Photo> given;
    std::map<std::size_t, const ImageFormat*> twins; // in order, for the same names on every run
    std::string path;
    for (const FoundFormat& format : formats) {
        if (keepsNames(*format.Format))
            continue;
        for (std::size_t i = format.Found.Begin; i < format.Found.End; ++i) {
            path.clear();
            found.appendRelativePath(i, path);
            const auto [at, fresh]
                = given.emplace(thumbnailRelativePath(path, format.Format->Thumbnail), Photo { i, format.Format });
            if (!fresh) {
                twins.emplace(at->second.Found, at->second.Format);
                twins.emplace(i, format.Format);
            }
        }
    }
    if (given.empty())
        return {};
    // A photo whose picture keeps its name meets a given name only when its own ends as given
    // names do and, before that, as a photo of a renaming format (or a shortened name) does: a
    // look at its name spares building the paths of nearly all.
    const auto mayMeet = [&formats](std::string_view name) {
        if (!name.ends_with(".jpg") && !name.ends_with(".png"))
            return false;
        const std::string_view stem = name.substr(0, name.size() - 4);
        if (stem.find('~') != std::string_view::npos)
            return true;
        for (const FoundFormat& format : formats)
            if (!keepsNames(*format.Format) && ascii::endsWithIgnoringCase(stem, format.Format->suffix()))
                return true;
        return false;
    };
    const auto eachKept = [&](const auto& visit) {
        for (const FoundFormat& format : formats) {
            if (!keepsNames(*format.Format))
                continue;
            for (std::size_t i = format.Found.Begin; i < format.Found.End; ++i) {
                if (!mayMeet(found.foundName(i)))
                    continue;
                path.clear();
                found.appendRelativePath(i, path);
                visit(i, *format.Format);
            }
        }
    };
    eachKept([&](std::size_t i, const ImageFormat& format) {
        if (const auto other = given.find(path); other != given.end()) {
            twins.emplace(other->second.Found, other->second.Format);
            twins.emplace(i, &format);
        }
    });
    if (twins.empty())
        return {};
    // The names a new one may not take: any photo's that another could meet.
    std::unordered_set<std::string> kept;
    eachKept([&](std::size_t, const ImageFormat&) { kept.insert(path); });
    // A new name is tried again, with the next attempt, while it is any other picture's.
    PictureRenames renames;
    std::unordered_set<std::string> taken;
    for (const auto& [i, format] : twins) {
        path.clear();
        found.appendRelativePath(i, path);
        for (std::uint32_t attempt = 0;; ++attempt) {
            std::string name = twinPicturePath(path, format->Thumbnail, attempt);
            if (!given.contains(name) && !kept.contains(name) && taken.insert(name).second) {
                renames.emplace(i, std::move(name));
                break;
            }
        }
    }
    return renames;
}

std::string picturePath(
    const PictureRenames& renames, std::size_t i, std::string_view imageRelativePath, const ImageFormat& format)
{
    if (!renames.empty())
        if (const auto renamed = renames.find(i); renamed != renames.end())
            return renamed->second;
    return thumbnailRelativePath(imageRelativePath, format.Thumbnail);
}

} // namespace lumigal
