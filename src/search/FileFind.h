#pragma once

#include "common/Error.h"

#include <cstdint>
#include <string>
#include <vector>

namespace lumigal {

/// Base of the search's own failures.
class EFileFind : public Error {
public:
    using Error::Error;
};

/// A start directory could not be entered; the message carries the system's text.
class EFileFindChDir : public EFileFind {
public:
    using EFileFind::EFileFind;
};

/// The result list could not take another entry.
class EFileFindOutOfResources : public EFileFind {
public:
    using EFileFind::EFileFind;
};

enum class TLangType { ltFrench, ltEnglish };

/// What the walk learnt about a found file besides its path.
struct FoundFileInfo {
    std::int64_t Size = 0; ///< size in bytes (a linked file's own size)
    std::uint64_t Device = 0; ///< with Inode: the file's identity, to tell whether two names are one file
    std::uint64_t Inode = 0;
    std::uint32_t RelOffset = 0; ///< where the path below the start directory begins
};

/// Collects the full paths of the files that match wildcard patterns in start directories and,
/// if asked, their subdirectories. The result is ordered pattern by pattern, each a pre-order
/// walk: a directory's own files in listing order, then each subdirectory walked completely.
///
/// Each start directory is listed once however many patterns there are; the result is the same
/// as walking the tree once per pattern.
///
/// The search changes the process's current directory: afterwards it is the last start
/// directory. Hidden directories (names beginning with ".") and links to directories are not
/// entered; hidden files are found; a link to a file counts as that file.
class TFileFind {
public:
    TFileFind();

    /// Patterns separated by ";"; empty items are dropped.
    std::string FilePattern() const;
    void SetFilePattern(const std::string& patterns);

    /// Start directories separated by ";"; each is normalised (one trailing "/" dropped).
    std::string StartDir() const;
    void SetStartDir(const std::string& dirs);
    /// One start directory, taken whole even when its name holds ";".
    void SetSingleStartDir(const std::string& dir);

    bool Recursive = true;

    TLangType LangType() const { return m_langType; }
    /// Also sets the program-wide message of EFileFindOutOfResources.
    void SetLangType(TLangType langType);
    /// "Too much files" or "Trop de fichiers", as the last assigned LangType chose.
    static std::string OutOfResourcesMessage();

    const std::vector<std::string>& PatternList() const { return m_patternList; }
    const std::vector<std::string>& StartDirList() const { return m_startDirList; }

    /// Refills FoundFiles. Throws EFileFindChDir, EFileFindOutOfResources or IoError.
    void Search();

    const std::vector<std::string>& FoundFiles() const { return m_foundFiles; }
    /// Parallel to FoundFiles.
    const std::vector<FoundFileInfo>& FoundFileInfos() const { return m_foundInfos; }

    /// Index range [first, second) of FoundFiles found for pattern number i of PatternList,
    /// summed over all start directories when there is exactly one.
    struct Slice {
        std::size_t Begin = 0;
        std::size_t End = 0;
    };
    /// Valid after a Search with a single start directory.
    Slice PatternSlice(std::size_t patternIndex) const;

private:
    void SearchStartDir(const std::string& startDir);

    std::vector<std::string> m_patternList;
    std::vector<std::string> m_startDirList;
    TLangType m_langType = TLangType::ltFrench;
    std::vector<std::string> m_foundFiles;
    std::vector<FoundFileInfo> m_foundInfos;
    std::vector<Slice> m_slices;
};

} // namespace lumigal
