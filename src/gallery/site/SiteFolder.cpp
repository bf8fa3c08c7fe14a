// SPDX-License-Identifier: MIT
#include "gallery/site/SiteFolder.h"

#include "common/PathRules.h"

#include <climits>

namespace lumigal {

namespace {

// Derives a photo page's path from the photo's own, keeping its folders; only an overlong last
// component gives way to the number.
constexpr std::string_view PhotoPagesFolder = "view/";
constexpr std::string_view PageEnding = ".html";

} // namespace

std::string photoPagePath(std::string_view relativePath, std::uint64_t number)
{
    const std::string_view name = paths::fileName(relativePath);
    std::string path(PhotoPagesFolder);
    // NAME_MAX limits one component, in bytes: where it is 255, a 250-byte name still fits with
    // the ending.
    if (name.size() + PageEnding.size() <= NAME_MAX)
        return path.append(relativePath).append(PageEnding);
    path.append(relativePath.substr(0, relativePath.size() - name.size()));
    return path.append("photo-" + std::to_string(number)).append(PageEnding);
}

} // namespace lumigal
