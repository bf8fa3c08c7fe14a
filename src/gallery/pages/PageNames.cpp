// SPDX-License-Identifier: MIT
#include "gallery/pages/PageNames.h"

#include "common/Error.h"
#include "common/FileDescriptor.h"
#include "common/FolderHandle.h"
#include "common/PathRules.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <unistd.h>

namespace lumigal {

namespace {

// The longest file name the file system of folder (relative to baseFd) takes. A folder that is
// not there yet gets that of its nearest existing parent, on whose file system it will be made.
std::size_t nameLimit(int baseFd, std::string folder)
{
    for (;;) {
        const FileDescriptor at(::openat(baseFd, folder.empty() ? "." : folder.c_str(), O_PATH | O_CLOEXEC));
        if (at) {
            errno = 0;
            const long limit = ::fpathconf(at.get(), _PC_NAME_MAX);
            if (limit > 0)
                return static_cast<std::size_t>(limit);
            if (limit < 0 && errno == 0)
                return SIZE_MAX; // no limit
        }
        if (folder.empty() || paths::isRootDir(folder))
            return NAME_MAX;
        folder = std::string(paths::parentDir(folder));
    }
}

// A page is written under a hidden temporary name beside it: "." + name + "." + six characters.
constexpr std::size_t TemporaryExtra = 8;

} // namespace

std::string pageFileName(const std::string& outputName, std::uint64_t k)
{
    if (k == 0)
        return outputName;
    const std::size_t baseLength = outputName.size() - paths::extension(outputName).size();
    return outputName.substr(0, baseLength) + "_" + std::to_string(k) + outputName.substr(baseLength);
}

PageNames::PageNames(std::string outputFile, const std::string& imageDir)
    : m_outputFile(std::move(outputFile))
    , m_linkBase(
          paths::isInsideDir(m_outputFile, imageDir) ? paths::relativeToDir(m_outputFile, imageDir) : m_outputFile)
{
}

std::string PageNames::file(std::uint64_t k) const
{
    return k == 0 ? m_outputFile : pageFileName(m_linkBase, k);
}

std::string PageNames::link(std::uint64_t k) const
{
    const std::string name = pageFileName(m_linkBase, k);
    return paths::isAbsolute(name) ? name : std::string(paths::fileName(name));
}

void checkPageNames(
    const PageNames& names, std::uint64_t pageCount, const std::string& folder, const FolderHandle& imageFolder)
{
    const std::size_t limit = nameLimit(imageFolder.fd(), folder);
    // Later pages only add digits to one name, so the first page of each count of digits is
    // the first that can be too long: pages 0, 1, 10, 100 and so on.
    for (std::uint64_t k = 0; k < pageCount; k = k == 0 ? 1 : k * 10) {
        const std::string name = names.file(k);
        const std::string_view file = paths::fileName(name);
        if (file.empty())
            throw Error("The page \"" + name
                + "\" names a folder, not a file. Nothing was written; choose an output file name that ends in a "
                  "file name.");
        if (file.size() > limit)
            throw Error("The page \"" + name + "\" has a file name of " + std::to_string(file.size())
                + " bytes; its folder takes names of at most " + std::to_string(limit)
                + " bytes. Nothing was written; choose a shorter output file name.");
        if (name.size() + TemporaryExtra >= PATH_MAX)
            throw Error("The page \"" + name + "\" has a path of " + std::to_string(name.size())
                + " bytes, too long to be written. Nothing was written; choose a shorter output file name.");
        if (k > pageCount / 10)
            break; // k * 10 would pass the last page (or overflow)
    }
}

} // namespace lumigal
