// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>

namespace lumigal {

class FolderHandle;

/// The file name of page k: outputName itself for page 0, else its base, "_", k and its
/// extension (from the last "." of the last path component; none when that has no ".").
std::string pageFileName(const std::string& outputName, std::uint64_t k);

/// The names of the pages of one run, all built by pageFileName. Page 0 is written under the
/// output name as given; when that lies inside the image directory, later pages and every link
/// use its form relative to the image directory. The run resolves a relative name against the
/// image directory.
class PageNames {
public:
    PageNames(std::string outputFile, const std::string& imageDir);

    /// The file page k is written to, as the run names it to its caller.
    std::string file(std::uint64_t k) const;

    /// How another page of the run links to page k. All pages lie in one folder, and the
    /// browser resolves a relative link from the page's own folder: a relative name is cut to
    /// its file name, an absolute one stays whole.
    std::string link(std::uint64_t k) const;

private:
    std::string m_outputFile;
    std::string m_linkBase;
};

/// Throws Error naming the first of the pageCount pages whose name can never be created: one
/// that names no file (it ends in "/"), a file name longer than the file system of folder
/// takes (NAME_MAX; for a folder still to be made, that of its nearest existing parent), or a
/// path too long to open. folder, when relative, is relative to imageFolder. It looks at no
/// page file, so it can run before anything is written and costs a few names however long the
/// chain.
void checkPageNames(
    const PageNames& names, std::uint64_t pageCount, const std::string& folder, const FolderHandle& imageFolder);

} // namespace lumigal
