// SPDX-License-Identifier: MIT
#include "common/PathRules.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <pwd.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace lumigal::paths {

// Works on directory paths mostly as plain text: no letter case is folded and no link followed,
// and only resolvedPath, isOrHoldsDir through it, currentDirectory and accountHome ask the system.
// The comparisons expect directories without a trailing separator, so a caller passes paths
// through makeAbsoluteNormal first and then tests or cuts them with isInsideDir and relativeToDir.
// The root needs its own branch in several places because its name is itself the separator.
// Returned string views point into the caller's text and must not outlive it.
bool isRootDir(std::string_view dir)
{
    return dir.size() == 1 && dir[0] == Separator;
}

bool isAbsolute(std::string_view path)
{
    return !path.empty() && path[0] == Separator;
}

std::string_view fileName(std::string_view path)
{
    const auto slash = path.rfind(Separator);
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string_view parentDir(std::string_view path)
{
    const auto slash = path.rfind(Separator);
    if (slash == std::string_view::npos)
        return {};
    return path.substr(0, slash == 0 ? 1 : slash);
}

std::string_view extension(std::string_view path)
{
    const std::string_view name = fileName(path);
    // Searching the name alone keeps a dot in a folder out: "/a.b/c" has no extension, while
    // ".profile" is all extension.
    const auto dot = name.rfind('.');
    return dot == std::string_view::npos ? std::string_view() : name.substr(dot);
}

std::string normalizeStartDir(std::string_view dir)
{
    if (!isRootDir(dir) && !dir.empty() && dir.back() == Separator)
        dir.remove_suffix(1);
    return std::string(dir);
}

bool isInsideDir(std::string_view path, std::string_view dir)
{
    if (dir.empty())
        return false;
    if (isRootDir(dir))
        return path.size() > 1 && path[0] == Separator;
    // The length test comes first so that the index stays in range, and it asks for a character
    // after the separator: neither "/pics" nor "/pics/" lies inside "/pics".
    return path.size() > dir.size() + 1 && path.substr(0, dir.size()) == dir && path[dir.size()] == Separator;
}

std::string resolvedPath(const std::string& path)
{
    char resolved[PATH_MAX];
    return ::realpath(path.c_str(), resolved) ? std::string(resolved) : std::string();
}

bool isOrHoldsDir(const std::string& folder, const std::string& dir)
{
    const auto isOrHolds = [](const std::string& f, const std::string& d) { return f == d || isInsideDir(d, f); };
    if (isOrHolds(folder, dir))
        return true;
    const std::string realFolder = resolvedPath(folder);
    const std::string realDir = resolvedPath(dir);
    // Two paths that cannot be resolved both give empty strings, which would compare as equal
    // without these checks.
    return !realFolder.empty() && !realDir.empty() && isOrHolds(realFolder, realDir);
}

std::string relativeToDir(std::string_view path, std::string_view dir)
{
    const std::size_t cut = isRootDir(dir) ? 1 : dir.size() + 1;
    return cut <= path.size() ? std::string(path.substr(cut)) : std::string();
}

std::string relativeDirPrefix(std::string_view fromDir, std::string_view toDir)
{
    const auto components = [](std::string_view dir) {
        std::vector<std::string_view> parts;
        while (!dir.empty()) {
            const std::size_t end = dir.find(Separator);
            // An end of 0 is a leading or doubled separator, which holds no component.
            if (end != 0)
                parts.push_back(dir.substr(0, end));
            if (end == std::string_view::npos)
                break;
            dir.remove_prefix(end + 1);
        }
        return parts;
    };
    const std::vector<std::string_view> from = components(fromDir);
    const std::vector<std::string_view> to = components(toDir);
    std::size_t common = 0;
    while (common < from.size() && common < to.size() && from[common] == to[common])
        ++common;
    std::string prefix;
    // From "/a/b/c" to "/a/d" one component is common, so two steps up and one down give
    // "../../d/".
    for (std::size_t i = common; i < from.size(); ++i)
        prefix += "../";
    for (std::size_t i = common; i < to.size(); ++i) {
        prefix += to[i];
        prefix += Separator;
    }
    return prefix;
}

std::string joinPath(std::string_view dir, std::string_view name)
{
    std::string result(dir);
    if (result.empty() || result.back() != Separator)
        result += Separator;
    result += name;
    return result;
}

std::string makeAbsoluteNormal(std::string_view path, std::string_view base)
{
    std::filesystem::path p { std::string(path) };
    if (p.is_relative())
        p = std::filesystem::path { std::string(base) } / p;
    std::string result = p.lexically_normal().string();
    // Only an empty path with an empty base comes out empty; it is taken as the root.
    if (result.empty())
        return std::string(1, Separator);
    // Normalizing "/pics/." leaves "/pics/", so the separator still has to go.
    return normalizeStartDir(result);
}

std::string currentDirectory()
{
    std::error_code error;
    auto dir = std::filesystem::current_path(error);
    return error ? std::string() : dir.string();
}

std::string accountHome()
{
    const long suggested = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when the system names no size.
    std::vector<char> buffer(suggested > 0 ? static_cast<std::size_t>(suggested) : 16384);
    passwd entry {};
    passwd* found = nullptr;
    // A buffer too small for the entry is grown; any other failure gives no entry.
    while (
        ::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == ERANGE && buffer.size() < (1u << 20))
        buffer.resize(buffer.size() * 2);
    // pw_dir points into buffer, so the text is copied before buffer is destroyed.
    return found && found->pw_dir ? std::string(found->pw_dir) : std::string();
}

} // namespace lumigal::paths
