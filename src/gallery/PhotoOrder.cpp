// SPDX-License-Identifier: MIT
#include "gallery/PhotoOrder.h"

#include <algorithm>
#include <numeric>
#include <sys/stat.h>

namespace lumigal {

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

unsigned char folded(char c)
{
    return static_cast<unsigned char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
}

// <0, 0 or >0 as a comes before, with or after b in natural order, folding ASCII case.
int compareNaturally(std::string_view a, std::string_view b)
{
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        if (isDigit(a[i]) && isDigit(b[j])) {
            // Leading zeros do not count, so a run's value decides: first its length, then its digits.
            while (i < a.size() && a[i] == '0' && i + 1 < a.size() && isDigit(a[i + 1]))
                ++i;
            while (j < b.size() && b[j] == '0' && j + 1 < b.size() && isDigit(b[j + 1]))
                ++j;
            std::size_t endA = i;
            std::size_t endB = j;
            while (endA < a.size() && isDigit(a[endA]))
                ++endA;
            while (endB < b.size() && isDigit(b[endB]))
                ++endB;
            if (endA - i != endB - j)
                return endA - i < endB - j ? -1 : 1;
            if (const int digits = a.substr(i, endA - i).compare(b.substr(j, endB - j)))
                return digits;
            i = endA;
            j = endB;
            continue;
        }
        if (folded(a[i]) != folded(b[j]))
            return folded(a[i]) < folded(b[j]) ? -1 : 1;
        ++i;
        ++j;
    }
    if (i < a.size())
        return 1;
    return j < b.size() ? -1 : 0;
}

// One step of a path: the text up to the next "/", and whether a "/" ends it.
std::string_view nextPart(std::string_view& path, bool& folder)
{
    const std::size_t slash = path.find('/');
    folder = slash != std::string_view::npos;
    const std::string_view part = path.substr(0, slash);
    path.remove_prefix(folder ? slash + 1 : path.size());
    return part;
}

std::int64_t fileTime(const std::string& path)
{
    struct stat info { };
    return ::stat(path.c_str(), &info) == 0 ? static_cast<std::int64_t>(info.st_mtime) : 0;
}

} // namespace

bool naturalLess(std::string_view a, std::string_view b)
{
    std::string_view restA = a;
    std::string_view restB = b;
    while (!restA.empty() && !restB.empty()) {
        bool folderA = false;
        bool folderB = false;
        const std::string_view partA = nextPart(restA, folderA);
        const std::string_view partB = nextPart(restB, folderB);
        // A folder's own files come before its subfolders.
        if (folderA != folderB)
            return folderB;
        if (const int order = compareNaturally(partA, partB))
            return order < 0;
    }
    if (restA.empty() != restB.empty())
        return restA.empty();
    return a < b;
}

std::vector<std::size_t> sortedPhotos(std::span<const PhotoSortKey> keys, std::int32_t sort)
{
    std::vector<std::size_t> order(keys.size());
    std::iota(order.begin(), order.end(), std::size_t { 0 });
    const auto time = [&](std::size_t i) { return keys[i].Taken.value_or(keys[i].FileTime); };
    std::stable_sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) {
        if (sort != SortByName && time(x) != time(y))
            return sort == SortNewestFirst ? time(x) > time(y) : time(x) < time(y);
        return naturalLess(keys[x].Name, keys[y].Name);
    });
    return order;
}

PhotoOrderRules photoOrderRules(const GalleryOptions& options)
{
    return PhotoOrderRules { options.Web.Sort, options.Web.Sort != SortByName };
}

std::vector<PhotoGroup> photoGroups(const FileSearch& search, const std::vector<FoundFormat>& formats,
    const PhotoOrderRules& rules, const TakenTime& taken)
{
    std::vector<PhotoGroup> groups;
    if (!rules.OneSequence) {
        for (const FoundFormat& format : formats) {
            PhotoGroup& group = groups.emplace_back();
            group.reserve(format.Found.End - format.Found.Begin);
            for (std::size_t i = format.Found.Begin; i < format.Found.End; ++i)
                group.push_back(ShownPhoto { i, format.Format });
        }
        return groups;
    }

    PhotoGroup all;
    std::vector<PhotoSortKey> keys;
    for (const FoundFormat& format : formats)
        for (std::size_t i = format.Found.Begin; i < format.Found.End; ++i) {
            all.push_back(ShownPhoto { i, format.Format });
            PhotoSortKey& key = keys.emplace_back();
            search.appendRelativePath(i, key.Name);
            if (rules.Sort != SortByName) {
                key.FileTime = fileTime(search.foundFile(i));
                if (taken)
                    key.Taken = taken(i);
            }
        }
    PhotoGroup& group = groups.emplace_back();
    group.reserve(all.size());
    for (const std::size_t i : sortedPhotos(keys, rules.Sort))
        group.push_back(all[i]);
    return groups;
}

} // namespace lumigal
