// SPDX-License-Identifier: MIT
#include "search/FileFind.h"

#include "common/PathRules.h"
#include "search/BrkApart.h"
#include "search/DirectoryWalk.h"

#include <cerrno>
#include <cstring>
#include <new>
#include <unistd.h>

namespace lumigal {

namespace {
// Finds the files that match a list of wildcard patterns below one or more start directories.
// search() enters each start directory in turn, and searchStartDir() walks it once per batch of
// patterns and keeps each walk's result in m_walks. A found file is held in m_found only as a pair
// of indices, its walk and its record there; paths and details are put together from that pair on
// request. foundFiles() and foundFileInfos() build their whole lists when first asked and keep
// them until clearResults() empties them at the next search.
constexpr std::size_t PatternsPerWalk = 32; // one bit each in WalkFile::PatternMask

std::vector<std::string> splitList(const std::string& value)
{
    DelimitedList brk;
    brk.BreakString = ";";
    brk.BaseString = value;
    brk.split();
    return std::move(brk.StringList);
}

std::string joinList(const std::vector<std::string>& items)
{
    DelimitedList brk;
    brk.BreakString = ";";
    brk.StringList = items;
    brk.join();
    return brk.BaseString;
}
} // namespace

std::string FileSearch::filePattern() const
{
    return joinList(m_patternList);
}

void FileSearch::setFilePattern(const std::string& patterns)
{
    m_patternList = splitList(patterns);
}

std::string FileSearch::startDir() const
{
    return joinList(m_startDirList);
}

void FileSearch::setStartDir(const std::string& dirs)
{
    m_startDirList = splitList(dirs);
    for (std::string& dir : m_startDirList)
        dir = paths::normalizeStartDir(dir);
}

void FileSearch::setSingleStartDir(const std::string& dir)
{
    m_startDirList.clear();
    // An empty name leaves the list empty, so search() then enters no directory and finds nothing.
    if (!dir.empty())
        m_startDirList.push_back(paths::normalizeStartDir(dir));
}

void FileSearch::setLangType(MessageLanguage langType)
{
    m_langType = langType;
}

std::string FileSearch::outOfResourcesMessage() const
{
    return m_langType == MessageLanguage::English ? "Too much files" : "Trop de fichiers";
}

FileSearch::Slice FileSearch::patternSlice(std::size_t patternIndex) const
{
    // An index past the last pattern, or any index before the first search, gives the empty range
    // 0 to 0.
    return patternIndex < m_slices.size() ? m_slices[patternIndex] : Slice {};
}

void FileSearch::setSkippedDirectories(std::vector<std::string> absolutePaths)
{
    m_skipped = std::move(absolutePaths);
}

void FileSearch::clearResults()
{
    m_walks.clear();
    m_found.clear();
    m_foundFiles.clear();
    m_foundInfos.clear();
}

void FileSearch::search()
{
    clearResults();
    // The slices are reset together with the results, so a search that fails early leaves no
    // ranges pointing into the old list.
    m_slices.assign(m_patternList.size(), Slice {});
    for (const std::string& startDir : m_startDirList) {
        // Entering comes first because searchStartDir() walks the current directory and, for a
        // relative start directory, takes its root from there. A failure ends the whole search,
        // but files found under earlier start directories stay in m_found.
        if (chdir(startDir.c_str()) != 0)
            throw SearchDirectoryError("Cannot enter directory \"" + startDir + "\": " + std::strerror(errno));
        searchStartDir(startDir);
    }
}

FoundFileInfo FileSearch::foundInfo(std::size_t i) const
{
    const Found found = m_found[i];
    const StartWalk& walk = m_walks[found.Walk];
    const WalkFile& file = walk.Result.Files[found.File];
    // A record keeps its device as an index into the walk's Devices. The prefix length is where
    // the relative part starts in the path that foundFile() builds: 5 for the prefix "/img/".
    return FoundFileInfo { file.Size, walk.Result.Devices[file.Device], file.Inode,
        static_cast<std::uint32_t>(walk.Prefix.size()) };
}

void FileSearch::appendRelativePath(std::size_t i, std::string& out) const
{
    const Found found = m_found[i];
    m_walks[found.Walk].Result.appendFilePath(found.File, out);
}

std::string FileSearch::foundFile(std::size_t i) const
{
    std::string path = m_walks[m_found[i].Walk].Prefix;
    appendRelativePath(i, path);
    return path;
}

const std::vector<std::string>& FileSearch::foundFiles() const
{
    // Built from whatever was found, also when a search failed halfway; a build cut short
    // by a failure starts again.
    if (m_foundFiles.size() != m_found.size()) {
        m_foundFiles.clear();
        m_foundFiles.reserve(m_found.size());
        for (std::size_t i = 0; i < m_found.size(); ++i)
            m_foundFiles.push_back(foundFile(i));
    }
    return m_foundFiles;
}

const std::vector<FoundFileInfo>& FileSearch::foundFileInfos() const
{
    // Unequal lengths mean that the list is not built yet or was cut short. With nothing found
    // both are 0, and the empty list is returned as it is.
    if (m_foundInfos.size() != m_found.size()) {
        m_foundInfos.clear();
        m_foundInfos.reserve(m_found.size());
        for (std::size_t i = 0; i < m_found.size(); ++i)
            m_foundInfos.push_back(foundInfo(i));
    }
    return m_foundInfos;
}

namespace {

// The skipped folders that lie below root, each as its path components below it.
std::vector<std::vector<std::string>> skippedBelow(const std::vector<std::string>& skipped, const std::string& root)
{
    std::vector<std::vector<std::string>> below;
    const std::string normalRoot = paths::makeAbsoluteNormal(root, "/");
    for (const std::string& dir : skipped) {
        const std::string normal = paths::makeAbsoluteNormal(dir, "/");
        if (!paths::isInsideDir(normal, normalRoot))
            continue;
        std::vector<std::string> parts;
        DelimitedList brk;
        // Below the root "/img", the folder "/img/a/thumbs" becomes the parts "a" and "thumbs".
        brk.BreakString = "/";
        brk.BaseString = paths::relativeToDir(normal, normalRoot);
        brk.split();
        // A path without parts names no folder below the root, so it is left out and the start
        // directory itself is still walked.
        if (!brk.StringList.empty())
            below.push_back(std::move(brk.StringList));
    }
    return below;
}

} // namespace

void FileSearch::searchStartDir(const std::string& startDir)
{
    // Without patterns no walk is made, though search() has already changed the current directory.
    if (m_patternList.empty())
        return;
    // Found paths begin with the start directory as given, so that they keep the caller's
    // spelling (the system's own form would resolve links); only a relative one is resolved.
    const std::string root = paths::isAbsolute(startDir) ? startDir : paths::currentDirectory();

    try {
        WalkRequest request;
        request.Recursive = Recursive;
        request.WantSizes = WantSizes;
        request.Threads = WalkThreads;
        request.Skipped = skippedBelow(m_skipped, root);
        for (std::size_t first = 0; first < m_patternList.size(); first += PatternsPerWalk) {
            // The last batch takes what is left: 70 patterns make three walks, with 32, 32 and 6
            // patterns.
            const std::size_t count = std::min(PatternsPerWalk, m_patternList.size() - first);
            request.Patterns.assign(m_patternList.begin() + first, m_patternList.begin() + first + count);
            // Read before the push, the size is the index that the new walk is about to get.
            const auto walkIndex = static_cast<std::uint32_t>(m_walks.size());
            m_walks.push_back(StartWalk { paths::joinPath(root, ""), walkCurrentDirectory(request, root) });
            const WalkResult& walk = m_walks.back().Result;

            if (walk.Files.size() > UINT32_MAX)
                throw SearchLimitError(outOfResourcesMessage());
            // This is room for one entry per file. A file that matches several patterns is entered
            // once for each, so the list may still grow.
            m_found.reserve(m_found.size() + walk.Files.size());
            // Pattern-major: every file of the first pattern over the whole tree, then the next.
            for (std::size_t i = 0; i < count; ++i) {
                // i counts within the batch and first + i within the whole list: bit 1 of the
                // second batch belongs to pattern 33. A pattern without matches gets Begin equal
                // to End.
                Slice& slice = m_slices[first + i];
                slice.Begin = m_found.size();
                for (std::size_t f = 0; f < walk.Files.size(); ++f)
                    if ((walk.Files[f].PatternMask & (1u << i)) != 0)
                        m_found.push_back(Found { walkIndex, static_cast<std::uint32_t>(f) });
                slice.End = m_found.size();
            }
        }
    } catch (const std::bad_alloc&) {
        // Running out of memory and asking a container for more than its maximum length both reach
        // the caller as the search's own error. Entries already in m_found stay.
        throw SearchLimitError(outOfResourcesMessage());
    } catch (const std::length_error&) {
        throw SearchLimitError(outOfResourcesMessage());
    }
}

} // namespace lumigal
