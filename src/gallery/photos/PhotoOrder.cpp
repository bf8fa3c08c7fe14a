// SPDX-License-Identifier: MIT
#include "gallery/photos/PhotoOrder.h"

#include "common/AsciiCase.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <numeric>
#include <optional>

namespace lumigal {

namespace {

unsigned char folded(char c)
{
    return static_cast<unsigned char>(ascii::toUpper(c));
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

// When found file i was taken, else its file's time.
std::int64_t photoTime(const FileSearch& search, std::size_t i, const TakenTime& taken)
{
    // The file's time only stands in for a date taken that is not known.
    const std::optional<std::int64_t> known = taken ? taken(i) : std::nullopt;
    return known ? *known : fileTime(search, i);
}

std::vector<PhotoSortKey> sortKeys(
    const FileSearch& search, const PhotoGroup& photos, std::int32_t sort, const TakenTime& taken)
{
    std::vector<PhotoSortKey> keys(photos.size());
    for (std::size_t k = 0; k < photos.size(); ++k) {
        search.appendRelativePath(photos[k].Found, keys[k].Name);
        if (sort != SortByName) {
            if (taken)
                keys[k].Taken = taken(photos[k].Found);
            if (!keys[k].Taken)
                keys[k].FileTime = fileTime(search, photos[k].Found);
        }
    }
    return keys;
}

// Calls onFound(i) for the found files of each format, one format after another, until it
// returns false; true when it never did. The order a run shows them in when it need not sort.
template <typename OnFound> bool everyFound(const std::vector<FoundFormat>& formats, OnFound&& onFound)
{
    for (const FoundFormat& format : formats)
        for (std::size_t i = format.Found.Begin; i < format.Found.End; ++i)
            if (!onFound(i))
                return false;
    return true;
}

// True when the photos of formats come in natural order by name already, as the walk lists most
// folders. One look per photo: the photos of one folder compare by their names alone.
bool inNaturalOrder(const FileSearch& search, const std::vector<FoundFormat>& formats)
{
    bool first = true;
    std::size_t last = 0;
    std::uint64_t folder = 0;
    std::string_view name;
    std::string before;
    std::string after;
    return everyFound(formats, [&](std::size_t i) {
        const std::uint64_t nextFolder = search.foundFolder(i);
        const std::string_view nextName = search.foundName(i);
        bool ordered = true;
        if (first) {
            first = false;
        } else if (nextFolder == folder) {
            ordered = naturalNameOrder(name, nextName) <= 0;
        } else {
            before.clear();
            after.clear();
            search.appendRelativePath(last, before);
            search.appendRelativePath(i, after);
            ordered = !naturalLess(after, before);
        }
        last = i;
        folder = nextFolder;
        name = nextName;
        return ordered;
    });
}

// True when the photos of formats, which are in natural order by name, are in the order of sort
// already: by name, or named in the order they were taken. One look per photo.
bool inTimeOrder(
    const FileSearch& search, const std::vector<FoundFormat>& formats, std::int32_t sort, const TakenTime& taken)
{
    if (sort == SortByName)
        return true;
    bool first = true;
    std::int64_t last = 0;
    return everyFound(formats, [&](std::size_t i) {
        const std::int64_t time = photoTime(search, i, taken);
        const bool ordered = first || (sort == SortNewestFirst ? time <= last : time >= last);
        first = false;
        last = time;
        return ordered;
    });
}

// The positions of photos, which are in natural order by name, in the order of sort: by time, if
// asked, equal times keeping that order.
std::vector<std::size_t> sortedByTime(
    const FileSearch& search, const PhotoGroup& photos, std::int32_t sort, const TakenTime& taken)
{
    std::vector<std::size_t> order(photos.size());
    std::iota(order.begin(), order.end(), std::size_t { 0 });
    if (sort == SortByName)
        return order;
    std::vector<std::int64_t> times(photos.size());
    for (std::size_t k = 0; k < photos.size(); ++k)
        times[k] = photoTime(search, photos[k].Found, taken);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) {
        return sort == SortNewestFirst ? times[x] > times[y] : times[x] < times[y];
    });
    return order;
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
            if (!ascii::isDigit(part[i])) {
                key += static_cast<char>(folded(part[i++]));
                continue;
            }
            const std::size_t start = i;
            while (i < part.size() && ascii::isDigit(part[i]))
                ++i;
            appendNumberKey(key, part.substr(start, i - start));
        }
        // Ends the part below anything that may follow in a longer one.
        key += '\0';
    }
    return key;
}

int naturalNameOrder(std::string_view a, std::string_view b)
{
    // The bytes both start with make the same start of their keys, but for a run of digits that
    // goes on past them: from there both names are walked as naturalSortKey would make their
    // keys, a run of digits at a time. A name ends its key with a NUL, below every other byte.
    std::size_t shared = static_cast<std::size_t>(
        std::mismatch(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(std::min(a.size(), b.size())), b.begin()).first
        - a.begin());
    // Numbered alike (IMG_0041, IMG_0042): the first difference lies in runs of digits of one
    // length, which compare as their digits do.
    if (shared < a.size() && shared < b.size() && ascii::isDigit(a[shared]) && ascii::isDigit(b[shared])) {
        std::size_t endA = shared;
        std::size_t endB = shared;
        while (endA < a.size() && ascii::isDigit(a[endA]))
            ++endA;
        while (endB < b.size() && ascii::isDigit(b[endB]))
            ++endB;
        if (endA == endB)
            return static_cast<unsigned char>(a[shared]) < static_cast<unsigned char>(b[shared]) ? -1 : 1;
    }
    while (shared > 0 && ascii::isDigit(a[shared - 1]))
        --shared;
    std::size_t i = shared;
    std::size_t j = shared;
    while (i < a.size() && j < b.size()) {
        const bool digitA = ascii::isDigit(a[i]);
        const bool digitB = ascii::isDigit(b[j]);
        if (!digitA || !digitB) {
            // A run of digits starts its key with "0", which no other character's key is.
            const unsigned char keyA = digitA ? '0' : folded(a[i]);
            const unsigned char keyB = digitB ? '0' : folded(b[j]);
            if (keyA != keyB)
                return keyA < keyB ? -1 : 1;
            ++i;
            ++j;
            continue;
        }
        const auto number = [](std::string_view name, std::size_t& at) {
            const std::size_t start = at;
            while (at < name.size() && ascii::isDigit(name[at]))
                ++at;
            std::string_view digits = name.substr(start, at - start);
            while (digits.size() > 1 && digits.front() == '0')
                digits.remove_prefix(1);
            return digits;
        };
        // The key holds the number's length before its digits: a longer number is larger.
        const std::string_view numberA = number(a, i);
        const std::string_view numberB = number(b, j);
        if (numberA.size() != numberB.size())
            return numberA.size() < numberB.size() ? -1 : 1;
        if (const int digits = numberA.compare(numberB); digits != 0)
            return digits;
    }
    if (i < a.size() || j < b.size())
        return i < a.size() ? 1 : -1;
    return a.compare(b);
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

bool inChosenOrder(const FileSearch& search, const std::vector<FoundFormat>& formats, const PhotoOrderRules& rules,
    const TakenTime& taken)
{
    return inNaturalOrder(search, formats) && inTimeOrder(search, formats, rules.Sort, taken);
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
    std::size_t total = 0;
    for (const FoundFormat& format : formats)
        total += format.Found.End - format.Found.Begin;
    all.reserve(total);
    for (const FoundFormat& format : formats)
        for (std::size_t i = format.Found.Begin; i < format.Found.End; ++i)
            all.push_back(ShownPhoto { i, format.Format });
    // Photos the walk listed in the order asked for, as it nearly always does, stay as they are.
    const bool natural = inNaturalOrder(search, formats);
    if (natural && inTimeOrder(search, formats, rules.Sort, taken)) {
        groups.push_back(std::move(all));
        return groups;
    }
    const std::vector<std::size_t> order = natural ? sortedByTime(search, all, rules.Sort, taken)
                                                   : sortedPhotos(sortKeys(search, all, rules.Sort, taken), rules.Sort);
    PhotoGroup& group = groups.emplace_back();
    group.reserve(all.size());
    for (const std::size_t i : order)
        group.push_back(all[i]);
    return groups;
}

} // namespace lumigal
