// SPDX-License-Identifier: MIT
#include "gallery/PageNames.h"

#include "common/PathRules.h"

namespace lumigal {

// Turns the output file's name into the names, links and count of a gallery's pages. pageFileName
// is the shared step: page 0 keeps the name as it is, and later pages get "_" and their index
// before the extension.
std::string pageFileName(const std::string& outputName, std::uint64_t k)
{
    if (k == 0)
        return outputName;
    const std::size_t baseLength = outputName.size() - paths::extension(outputName).size();
    return outputName.substr(0, baseLength) + "_" + std::to_string(k) + outputName.substr(baseLength);
}

std::uint64_t galleryPageCount(std::int64_t totalImages, const GalleryOptions& options)
{
    if (!options.UseAmount || totalImages <= 0)
        return 1;
    const auto total = static_cast<std::uint64_t>(totalImages);
    const auto amount = static_cast<std::uint64_t>(options.Amount);
    // Rounds up: 25 images at 10 a page give 34 / 10 = 3 pages. Amount must not be 0 here.
    return (total + amount - 1) / amount;
}

std::string pageFolder(const GalleryOptions& options)
{
    return std::string(paths::parentDir(paths::makeAbsoluteNormal(options.OutputFile, options.LastDir)));
}

// m_linkBase is worked out from the member, as the parameter has been moved from by then.
PageNames::PageNames(std::string outputFile, const std::string& imageDir)
    : m_outputFile(std::move(outputFile))
    , m_linkBase(
          paths::isInsideDir(m_outputFile, imageDir) ? paths::relativeToDir(m_outputFile, imageDir) : m_outputFile)
{
}

std::string PageNames::file(std::uint64_t k) const
{
    // Later pages can come out relative to the image directory even when page 0 is absolute.
    return k == 0 ? m_outputFile : pageFileName(m_linkBase, k);
}

std::string PageNames::link(std::uint64_t k) const
{
    const std::string name = pageFileName(m_linkBase, k);
    return paths::isAbsolute(name) ? name : std::string(paths::fileName(name));
}

} // namespace lumigal
