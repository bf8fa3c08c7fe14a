// SPDX-License-Identifier: MIT
#include "gallery/PhotoOrder.h"

#include <algorithm>
#include <cstdint>
#include <numeric>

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

// Appends the key of one run of digits: a byte that sorts like a digit against any other
// character, then the run's length and digits without leading zeros (one digit kept), so that
// two runs compare by their value and equal values by nothing more.
void appendNumberKey(std::string& key, std::string_view digits)
{
    while (digits.size() > 1 && digits.front() == '0')
        digits.remove_prefix(1);
    key += '0';
    const auto length = static_cast<std::uint32_t>(digits.size());
    for (int shift = 24; shift >= 0; shift -= 8)
        key += static_cast<char>((length >> shift) & 0xFF);
    key += digits;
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

// Found file i's modification time in whole seconds, from what the walk kept.
std::int64_t fileTime(const FileSearch& search, std::size_t i)
{
    const std::int64_t ns = search.foundInfo(i).ModifiedNs;
    return ns / 1000000000 - (ns % 1000000000 < 0 ? 1 : 0);
}

} // namespace

std::string naturalSortKey(std::string_view path)
{
    std::string key;
    key.reserve(path.size() + 16);
    while (!path.empty()) {
        bool folder = false;
        const std::string_view part = nextPart(path, folder);
        // A folder's own files come before its subfolders.
        key += folder ? '\2' : '\1';
        for (std::size_t i = 0; i < part.size();) {
            if (!isDigit(part[i])) {
                key += static_cast<char>(folded(part[i++]));
                continue;
            }
            const std::size_t start = i;
            while (i < part.size() && isDigit(part[i]))
                ++i;
            appendNumberKey(key, part.substr(start, i - start));
        }
        // Ends the part below anything that may follow in a longer one.
        key += '\0';
    }
    return key;
}

bool naturalLess(std::string_view a, std::string_view b)
{
    const std::string keyA = naturalSortKey(a);
    const std::string keyB = naturalSortKey(b);
    return keyA != keyB ? keyA < keyB : a < b;
}

std::vector<std::size_t> sortedPhotos(std::span<const PhotoSortKey> keys, std::int32_t sort)
{
    std::vector<std::size_t> order(keys.size());
    std::iota(order.begin(), order.end(), std::size_t { 0 });
    // Each name's key is made once, not once per comparison.
    std::vector<std::string> nameKeys;
    nameKeys.reserve(keys.size());
    for (const PhotoSortKey& key : keys)
        nameKeys.push_back(naturalSortKey(key.Name));
    const auto time = [&](std::size_t i) { return keys[i].Taken.value_or(keys[i].FileTime); };
    std::stable_sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) {
        if (sort != SortByName && time(x) != time(y))
            return sort == SortNewestFirst ? time(x) > time(y) : time(x) < time(y);
        if (nameKeys[x] != nameKeys[y])
            return nameKeys[x] < nameKeys[y];
        return keys[x].Name < keys[y].Name;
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
                if (taken)
                    key.Taken = taken(i);
                // The file's time only stands in for a date taken that is not known.
                if (!key.Taken)
                    key.FileTime = fileTime(search, i);
            }
        }
    PhotoGroup& group = groups.emplace_back();
    group.reserve(all.size());
    for (const std::size_t i : sortedPhotos(keys, rules.Sort))
        group.push_back(all[i]);
    return groups;
}

} // namespace lumigal
