#include "common/PathRules.h"

#include <filesystem>
#include <system_error>

namespace lumigal::paths {

bool IsRootDir(std::string_view dir)
{
    return dir.size() == 1 && dir[0] == Separator;
}

std::string NormalizeStartDir(std::string_view dir)
{
    if (!IsRootDir(dir) && !dir.empty() && dir.back() == Separator)
        dir.remove_suffix(1);
    return std::string(dir);
}

bool IsInsideDir(std::string_view path, std::string_view dir)
{
    if (dir.empty())
        return false;
    if (IsRootDir(dir))
        return path.size() > 1 && path[0] == Separator;
    return path.size() > dir.size() + 1 && path.substr(0, dir.size()) == dir && path[dir.size()] == Separator;
}

std::string RelativeToDir(std::string_view path, std::string_view dir)
{
    const std::size_t cut = IsRootDir(dir) ? 1 : dir.size() + 1;
    return cut <= path.size() ? std::string(path.substr(cut)) : std::string();
}

std::string JoinPath(std::string_view dir, std::string_view name)
{
    std::string result(dir);
    if (result.empty() || result.back() != Separator)
        result += Separator;
    result += name;
    return result;
}

std::string MakeAbsoluteNormal(std::string_view path, std::string_view base)
{
    std::filesystem::path p { std::string(path) };
    if (p.is_relative())
        p = std::filesystem::path { std::string(base) } / p;
    std::string result = p.lexically_normal().string();
    if (result.empty())
        return std::string(1, Separator);
    return NormalizeStartDir(result);
}

std::string CurrentDirectory()
{
    std::error_code error;
    auto dir = std::filesystem::current_path(error);
    return error ? std::string() : dir.string();
}

} // namespace lumigal::paths
