// SPDX-License-Identifier: MIT
#include "search/FileSearch.h"

#include "common/Error.h"
#include "common/PathRules.h"
#include "search/DelimitedList.h"
#include "search/DirectoryWalk.h"

#include <array>
#include <bit>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace lumigal {

namespace {
constexpr std::size_t PatternsPerWalk = 16; // one bit each in WalkFile::PatternMask

std::vector<std::string> splitList(const std::string& value)
{
    DelimitedList list;
    list.setSeparator(";");
    list.setText(value);
    list.split();
    return list.items();
}

std::string joinList(const std::vector<std::string>& items)
{
    DelimitedList list;
    list.setSeparator(";");
    list.setItems(items);
    list.join();
    return list.text();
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

void FileSearch::setPatternList(std::vector<std::string> patterns)
{
    m_patternList = std::move(patterns);
}

void FileSearch::setSingleStartDir(const std::string& dir)
{
    m_startDir = paths::normalizeStartDir(dir);
}

FileSearch::Slice FileSearch::patternSlice(std::size_t patternIndex) const
{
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
    m_walkBegins.clear();
}

namespace {

// The identities of the skipped folders that exist, looked up once per search: a walk then
// compares the identity it learns of every folder anyway.
std::vector<FolderIdentity> skippedIdentities(const std::vector<std::string>& skipped)
{
    std::vector<FolderIdentity> identities;
    for (const std::string& dir : skipped) {
        struct stat info { };
        if (::stat(dir.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
            identities.push_back(
                FolderIdentity { static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino) });
    }
    return identities;
}

} // namespace

void FileSearch::search()
{
    clearResults();
    m_slices.assign(m_patternList.size(), Slice {});
    const std::vector<FolderIdentity> skipped = skippedIdentities(m_skipped);
    if (m_startDir.empty())
        return;
    // The start directory is refused as entering it would refuse it (missing, not a folder, no
    // search permission), though the walk only opens it: the trailing separator asks for a
    // folder, and the check is made with the rights a change of directory is made with.
    if (faccessat(AT_FDCWD, paths::joinPath(m_startDir, "").c_str(), X_OK, AT_EACCESS) != 0)
        throw SearchDirectoryError("Cannot enter directory \"" + m_startDir + "\": " + systemErrorText(errno));
    searchStartDir(m_startDir, skipped);
}

std::size_t FileSearch::walkOf(std::size_t i) const
{
    // A run has one walk for every 16 patterns: nearly always one.
    std::size_t walk = m_walkBegins.size() - 1;
    while (walk > 0 && m_walkBegins[walk] > i)
        --walk;
    return walk;
}

FoundFileInfo FileSearch::foundInfo(std::size_t i) const
{
    const std::uint32_t record = m_found[i];
    const StartWalk& walk = m_walks[walkOf(i)];
    const WalkFile& file = walk.Result.Files[record];
    return FoundFileInfo { walk.Result.sizeOf(record), walk.Result.deviceOf(record), file.inode(),
        static_cast<std::uint32_t>(walk.Prefix.size()), walk.Result.Times.empty() ? 0 : walk.Result.Times[record],
        walk.Result.isLink(record) };
}

void FileSearch::appendRelativePath(std::size_t i, std::string& out) const
{
    m_walks[walkOf(i)].Result.appendFilePath(m_found[i], out);
}

std::string FileSearch::foundFile(std::size_t i) const
{
    std::string path = m_walks[walkOf(i)].Prefix;
    appendRelativePath(i, path);
    return path;
}

std::string_view FileSearch::foundName(std::size_t i) const
{
    const WalkResult& result = m_walks[walkOf(i)].Result;
    return result.Names.view(result.Files[m_found[i]].Name);
}

std::uint64_t FileSearch::foundFolder(std::size_t i) const
{
    const std::size_t walk = walkOf(i);
    return (static_cast<std::uint64_t>(walk) << 32) | m_walks[walk].Result.dirOf(m_found[i]);
}

bool FileSearch::foundFolderHoldsText(std::size_t i) const
{
    const WalkResult& result = m_walks[walkOf(i)].Result;
    return result.Dirs[result.dirOf(m_found[i])].HoldsText;
}

void FileSearch::searchStartDir(const std::string& startDir, const std::vector<FolderIdentity>& skipped)
{
    if (m_patternList.empty())
        return;
    // Found paths begin with the start directory as given, so that they keep the caller's
    // spelling (the system's own form would resolve links); only a relative one is resolved.
    const std::string root = paths::isAbsolute(startDir) ? startDir : paths::resolvedPath(startDir);

    try {
        WalkRequest request;
        request.Recursive = m_recursive;
        request.WantSizes = m_wantSizes;
        request.WantTimes = m_wantTimes;
        request.NoteTextFiles = m_noteTextFiles;
        request.Threads = m_walkThreads;
        request.Skipped = skipped;
        request.SkipMarker = m_skipMarker;
        for (std::size_t first = 0; first < m_patternList.size(); first += PatternsPerWalk) {
            const std::size_t count = std::min(PatternsPerWalk, m_patternList.size() - first);
            const auto begin = m_patternList.begin() + static_cast<std::ptrdiff_t>(first);
            request.Patterns.assign(begin, begin + static_cast<std::ptrdiff_t>(count));
            m_walks.push_back(StartWalk { paths::joinPath(root, ""), walkDirectory(startDir, request, root) });
            const WalkResult& walk = m_walks.back().Result;

            if (walk.Files.size() > UINT32_MAX)
                throw SearchLimitError();
            // Pattern-major: every file of the first pattern over the whole tree, then the next.
            // Each pattern's files are counted first, so that the list is made at its size and
            // filled in one more pass over the files rather than one per pattern.
            std::array<std::size_t, PatternsPerWalk> next {};
            for (const WalkFile& file : walk.Files)
                for (auto mask = file.PatternMask; mask != 0; mask &= mask - 1)
                    ++next[static_cast<std::size_t>(std::countr_zero(mask))];
            std::size_t at = m_found.size();
            m_walkBegins.push_back(at);
            for (std::size_t i = 0; i < count; ++i) {
                Slice& slice = m_slices[first + i];
                slice.Begin = at;
                at += next[i];
                slice.End = at;
                next[i] = slice.Begin;
            }
            m_found.resize(at);
            for (std::size_t f = 0; f < walk.Files.size(); ++f)
                for (auto mask = walk.Files[f].PatternMask; mask != 0; mask &= mask - 1)
                    m_found[next[static_cast<std::size_t>(std::countr_zero(mask))]++] = static_cast<std::uint32_t>(f);
        }
    } catch (const std::bad_alloc&) {
        throw SearchLimitError();
    } catch (const std::length_error&) {
        throw SearchLimitError();
    }
}

} // namespace lumigal
