#pragma once

#include "common/Error.h"

#include <cstdint>
#include <string>
#include <vector>

namespace lumigal {

/// Base of the search's own failures.
class SearchError : public Error {
public:
    using Error::Error;
};

/// A start directory could not be entered; the message carries the system's text.
class SearchDirectoryError : public SearchError {
public:
    using SearchError::SearchError;
};

/// The result list could not take another entry.
class SearchLimitError : public SearchError {
public:
    using SearchError::SearchError;
};

enum class MessageLanguage { French, English };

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
class FileSearch {
public:
    FileSearch();

    /// Patterns separated by ";"; empty items are dropped.
    std::string filePattern() const;
    void setFilePattern(const std::string& patterns);

    /// Start directories separated by ";"; each is normalised (one trailing "/" dropped).
    std::string startDir() const;
    void setStartDir(const std::string& dirs);
    /// One start directory, taken whole even when its name holds ";".
    void setSingleStartDir(const std::string& dir);

    bool Recursive = true;

    /// Directories, as absolute paths, that the walk never enters (a thumbnail folder inside
    /// the image directory); compared as spelt, like the found paths.
    void setSkippedDirectories(std::vector<std::string> absolutePaths);

    MessageLanguage langType() const { return m_langType; }
    /// Also chooses the language of this search's SearchLimitError message.
    void setLangType(MessageLanguage langType);
    /// "Too much files" or "Trop de fichiers", as this search's LangType chooses.
    std::string outOfResourcesMessage() const;

    const std::vector<std::string>& patternList() const { return m_patternList; }
    const std::vector<std::string>& startDirList() const { return m_startDirList; }

    /// Refills FoundFiles. Throws SearchDirectoryError, SearchLimitError or IoError.
    void search();

    const std::vector<std::string>& foundFiles() const { return m_foundFiles; }
    /// Parallel to FoundFiles.
    const std::vector<FoundFileInfo>& foundFileInfos() const { return m_foundInfos; }

    /// Index range [first, second) of FoundFiles found for pattern number i of PatternList,
    /// summed over all start directories when there is exactly one.
    struct Slice {
        std::size_t Begin = 0;
        std::size_t End = 0;
    };
    /// Valid after a Search with a single start directory.
    Slice patternSlice(std::size_t patternIndex) const;

private:
    void searchStartDir(const std::string& startDir);

    std::vector<std::string> m_patternList;
    std::vector<std::string> m_startDirList;
    std::vector<std::string> m_skippedDirs;
    MessageLanguage m_langType = MessageLanguage::French;
    std::vector<std::string> m_foundFiles;
    std::vector<FoundFileInfo> m_foundInfos;
    std::vector<Slice> m_slices;
};

} // namespace lumigal
