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

FileSearch::FileSearch()
{
    setLangType(MessageLanguage::French);
}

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
    return patternIndex < m_slices.size() ? m_slices[patternIndex] : Slice {};
}

void FileSearch::search()
{
    m_foundFiles.clear();
    m_foundInfos.clear();
    m_slices.assign(m_patternList.size(), Slice {});
    for (const std::string& startDir : m_startDirList) {
        if (chdir(startDir.c_str()) != 0)
            throw SearchDirectoryError("Cannot enter directory \"" + startDir + "\": " + std::strerror(errno));
        searchStartDir(startDir);
    }
}

void FileSearch::setSkippedDirectories(std::vector<std::string> absolutePaths)
{
    m_skippedDirs = std::move(absolutePaths);
}

void FileSearch::searchStartDir(const std::string& startDir)
{
    if (m_patternList.empty())
        return;
    // Found paths begin with the start directory as given, so that they keep the caller's
    // spelling (the system's own form would resolve links); only a relative one is resolved.
    const std::string root = paths::isAbsolute(startDir) ? startDir : paths::currentDirectory();

    try {
        for (std::size_t first = 0; first < m_patternList.size(); first += PatternsPerWalk) {
            const std::size_t count = std::min(PatternsPerWalk, m_patternList.size() - first);
            const std::vector<std::string> patterns(
                m_patternList.begin() + first, m_patternList.begin() + first + count);
            const WalkResult walk = walkCurrentDirectory(patterns, Recursive, root, m_skippedDirs);

            std::vector<std::string> dirPrefixes;
            dirPrefixes.reserve(walk.Dirs.size());
            for (const std::string& dir : walk.Dirs)
                dirPrefixes.push_back(paths::joinPath(dir.empty() ? root : paths::joinPath(root, dir), ""));
            const auto relOffset = static_cast<std::uint32_t>(paths::joinPath(root, "").size());

            // Pattern-major: every file of the first pattern over the whole tree, then the next.
            for (std::size_t i = 0; i < count; ++i) {
                Slice& slice = m_slices[first + i];
                slice.Begin = m_foundFiles.size();
                for (const WalkFile& file : walk.Files) {
                    if ((file.PatternMask & (1u << i)) == 0)
                        continue;
                    m_foundFiles.push_back(dirPrefixes[file.Dir] + file.Name);
                    m_foundInfos.push_back(FoundFileInfo { file.Size, file.Device, file.Inode, relOffset });
                }
                slice.End = m_foundFiles.size();
            }
        }
    } catch (const std::bad_alloc&) {
        throw SearchLimitError(outOfResourcesMessage());
    } catch (const std::length_error&) {
        throw SearchLimitError(outOfResourcesMessage());
    }
}

} // namespace lumigal
