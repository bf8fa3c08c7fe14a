/*
 * Derives the names a run uses: numbered page files, and paths relative to the image directory.
 */
#include "gallery/GalleryRun.h"

#include "common/PathRules.h"

namespace lumigal {

std::string pageFileName(const std::string& outputName, std::uint64_t k)
{
    if (k == 0)
        return outputName;
    const auto lastSlash = outputName.rfind(paths::Separator);
    const std::size_t componentStart = lastSlash == std::string::npos ? 0 : lastSlash + 1;
    auto dot = outputName.rfind('.');
    // A dot in a folder name is no extension: "a.b/index" with k 1 gives "a.b/index_1", while
    // "index.html" gives "index_1.html".
    if (dot == std::string::npos || dot < componentStart)
        dot = outputName.size();
    return outputName.substr(0, dot) + "_" + std::to_string(k) + outputName.substr(dot);
}

std::string relativeToImageDir(const std::string& path, const std::string& imageDir)
{
    return paths::relativeToDir(path, imageDir);
}

} // namespace lumigal
