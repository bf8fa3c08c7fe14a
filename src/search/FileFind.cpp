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
// One text for the whole program: the last LangType assigned to any instance chooses it.
std::string& OutOfResourcesText()
{
    static std::string text = "Trop de fichiers";
    return text;
}

constexpr std::size_t PatternsPerWalk = 32; // one bit each in WalkFile::PatternMask

std::vector<std::string> SplitList(const std::string& value)
{
    TBrkApart brk;
    brk.BreakString = ";";
    brk.BaseString = value;
    brk.Split();
    return std::move(brk.StringList);
}

std::string JoinList(const std::vector<std::string>& items)
{
    TBrkApart brk;
    brk.BreakString = ";";
    brk.StringList = items;
    brk.Join();
    return brk.BaseString;
}
} // namespace

TFileFind::TFileFind()
{
    SetLangType(TLangType::ltFrench);
}

std::string TFileFind::FilePattern() const
{
    return JoinList(m_patternList);
}

void TFileFind::SetFilePattern(const std::string& patterns)
{
    m_patternList = SplitList(patterns);
}

std::string TFileFind::StartDir() const
{
    return JoinList(m_startDirList);
}

void TFileFind::SetStartDir(const std::string& dirs)
{
    m_startDirList = SplitList(dirs);
    for (std::string& dir : m_startDirList)
        dir = paths::NormalizeStartDir(dir);
}

void TFileFind::SetSingleStartDir(const std::string& dir)
{
    m_startDirList.clear();
    if (!dir.empty())
        m_startDirList.push_back(paths::NormalizeStartDir(dir));
}

void TFileFind::SetLangType(TLangType langType)
{
    m_langType = langType;
    OutOfResourcesText() = langType == TLangType::ltEnglish ? "Too much files" : "Trop de fichiers";
}

std::string TFileFind::OutOfResourcesMessage()
{
    return OutOfResourcesText();
}

TFileFind::Slice TFileFind::PatternSlice(std::size_t patternIndex) const
{
    return patternIndex < m_slices.size() ? m_slices[patternIndex] : Slice {};
}

void TFileFind::Search()
{
    m_foundFiles.clear();
    m_foundInfos.clear();
    m_slices.assign(m_patternList.size(), Slice {});
    for (const std::string& startDir : m_startDirList) {
        if (chdir(startDir.c_str()) != 0)
            throw EFileFindChDir("Cannot enter directory \"" + startDir + "\": " + std::strerror(errno));
        SearchStartDir(startDir);
    }
}

void TFileFind::SearchStartDir(const std::string& startDir)
{
    if (m_patternList.empty())
        return;
    // Found paths begin with the start directory as given, so that they keep the caller's
    // spelling (the system's own form would resolve links); only a relative one is resolved.
    const std::string root = startDir[0] == paths::Separator ? startDir : paths::CurrentDirectory();

    try {
        for (std::size_t first = 0; first < m_patternList.size(); first += PatternsPerWalk) {
            const std::size_t count = std::min(PatternsPerWalk, m_patternList.size() - first);
            const std::vector<std::string> patterns(
                m_patternList.begin() + first, m_patternList.begin() + first + count);
            const WalkResult walk = WalkCurrentDirectory(patterns, Recursive, root);

            std::vector<std::string> dirPrefixes;
            dirPrefixes.reserve(walk.Dirs.size());
            for (const std::string& dir : walk.Dirs)
                dirPrefixes.push_back(paths::JoinPath(dir.empty() ? root : paths::JoinPath(root, dir), ""));
            const auto relOffset = static_cast<std::uint32_t>(paths::JoinPath(root, "").size());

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
        throw EFileFindOutOfResources(OutOfResourcesText());
    } catch (const std::length_error&) {
        throw EFileFindOutOfResources(OutOfResourcesText());
    }
}

} // namespace lumigal
