// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

/// The few rules about directory paths that the engine depends on, kept in one place so that
/// they can be built for another platform's paths.
namespace lumigal::paths {

inline constexpr char Separator = '/';

/// True for the root directory, the only directory path that ends in the separator.
bool isRootDir(std::string_view dir);

/// True for a path that begins at the root.
bool isAbsolute(std::string_view path);

/// The last component of path: what follows its last separator (all of it when it has none).
std::string_view fileName(std::string_view path);

/// What comes before the last separator of path: empty when it has none, the root for a
/// component of the root ("/a" gives "/").
std::string_view parentDir(std::string_view path);

/// The extension of the last component, from its last "." to the end, the dot included;
/// empty when that component has no ".".
std::string_view extension(std::string_view path);

/// The root stays as it is; otherwise one trailing separator is dropped ("//" becomes "/").
std::string normalizeStartDir(std::string_view dir);

/// True when path lies below dir: it begins with dir followed by the separator (any absolute
/// path lies below the root). "/pics2/a.html" does not lie below "/pics".
bool isInsideDir(std::string_view path, std::string_view dir);

/// The path with every link and "." or ".." resolved (realpath); empty when it cannot be
/// resolved, for instance because it does not exist.
std::string resolvedPath(const std::string& path);

/// True when folder is dir or holds it, compared by the names as given and, where both can be
/// resolved, by their resolved paths, so that a folder leading to dir by a link counts too.
bool isOrHoldsDir(const std::string& folder, const std::string& dir);

/// The part of path after dir and its separator; path must lie inside dir.
std::string relativeToDir(std::string_view path, std::string_view dir);

/// How a file in fromDir reaches toDir by a relative path: empty when they are the same, else
/// "../" for each level up from fromDir and the components down to toDir, ending in the
/// separator. Both must be absolute and lexically normal (makeAbsoluteNormal).
std::string relativeDirPrefix(std::string_view fromDir, std::string_view toDir);

/// dir + separator + name, without doubling the separator of the root.
std::string joinPath(std::string_view dir, std::string_view name);

/// An absolute, lexically normal path without a trailing separator (except the root); a
/// relative path is taken relative to base. Symbolic links are not resolved.
std::string makeAbsoluteNormal(std::string_view path, std::string_view base);

/// The process's current directory, or an empty string when it cannot be read.
std::string currentDirectory();

/// The home directory the user database gives the running user, or an empty string when it
/// gives none. Safe on any thread, which getpwuid is not.
std::string accountHome();

} // namespace lumigal::paths
