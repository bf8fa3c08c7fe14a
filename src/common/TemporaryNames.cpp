// SPDX-License-Identifier: MIT
#include "common/TemporaryNames.h"

#include "common/AsciiCase.h"
#include "common/FolderHandle.h"

#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lumigal::temporaryNames {

namespace {

// The named files of one folder, sorted: a base is one of them or, cut short, begins one.
bool belongsTo(std::string_view base, bool cutShort, const std::vector<std::string_view>& names)
{
    // In sorted order, the first name not less than base is base itself if present, otherwise a
    // name that base begins, if there is one. With "img" and "index.html", a base of "ind" lands
    // on "index.html", so looking at one element is enough.
    const auto at = std::lower_bound(names.begin(), names.end(), base);
    if (at == names.end())
        return false;
    return *at == base || (cutShort && at->starts_with(base));
}

} // namespace

std::string of(std::string_view base, std::string_view suffix)
{
    std::string name(".");
    name.append(base).append(".").append(suffix);
    return name;
}

std::string_view baseOf(std::string_view name)
{
    // ".", at least one character of the base, ".", the suffix.
    if (name.size() < SuffixLength + 3 || name.front() != '.' || name[name.size() - SuffixLength - 1] != '.')
        return {};
    const std::string_view suffix = name.substr(name.size() - SuffixLength);
    if (!std::all_of(suffix.begin(), suffix.end(), ascii::isLetterOrDigit))
        return {};
    // Drops the leading dot, and the dot and suffix at the end: ".a.html.Ab3xYz" has 14
    // characters, so 14 - 6 - 2 = 6 remain from position 1, "a.html".
    return name.substr(1, name.size() - SuffixLength - 2);
}

std::size_t removeLeftovers(const FolderHandle& folder, std::vector<std::string_view> names)
{
    if (!folder || names.empty())
        return 0;
    // belongsTo searches by halves and needs this order.
    std::ranges::sort(names);
    const long limit = ::fpathconf(folder.fd(), _PC_NAME_MAX);
    const std::size_t nameMax = limit > 0 ? static_cast<std::size_t>(limit) : 255;
    // The listing reads a descriptor of its own, so the folder's stays as it is.
    const int listed = ::openat(folder.fd(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listed < 0)
        return 0;
    // On success the stream owns the descriptor and closedir closes it; only a failure leaves it
    // to be closed here.
    DIR* dir = ::fdopendir(listed);
    if (!dir) {
        ::close(listed);
        return 0;
    }
    // The names are copied because a later readdir may overwrite its entry, and nothing is
    // unlinked until the listing is closed.
    std::vector<std::string> leftovers;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name(entry->d_name);
        if (name.front() != '.')
            continue;
        const std::string_view base = baseOf(name);
        if (!base.empty() && belongsTo(base, name.size() == nameMax, names))
            leftovers.emplace_back(name);
    }
    ::closedir(dir);
    std::size_t removed = 0;
    for (const std::string& name : leftovers) {
        struct stat info { };
        // An entry that has vanished or cannot be unlinked is left uncounted, and the loop goes
        // on.
        if (::fstatat(folder.fd(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode)
            && ::unlinkat(folder.fd(), name.c_str(), 0) == 0)
            ++removed;
    }
    return removed;
}

} // namespace lumigal::temporaryNames
