// SPDX-License-Identifier: MIT
#pragma once

#include "common/Error.h"
#include "search/DirectoryWalk.h"
#include "search/WalkResult.h"

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <utility>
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

/// The result list could not take another entry: "Too much files".
class SearchLimitError : public SearchError {
public:
    SearchLimitError()
        : SearchError("Too much files")
    {
    }
};

/// What the walk learnt about a found file besides its path.
struct FoundFileInfo {
    std::int64_t Size = 0; ///< size in bytes (a linked file's own size); -1 when not looked up (see WantSizes)
    std::uint64_t Device = 0; ///< with Inode: the file's identity, to tell whether two names are one file
    std::uint64_t Inode = 0;
    std::uint32_t RelOffset = 0; ///< where the path below the start directory begins
    /// Modification time in nanoseconds since the epoch (a linked file's own); 0 when not
    /// looked up (see WantTimes).
    std::int64_t ModifiedNs = 0;
    /// Found through a symbolic link at its name: what it is depends on where the link leads.
    bool Link = false;
};

/// Collects the full paths of the files that match wildcard patterns in a start directory and,
/// if asked, its subdirectories. The result is ordered pattern by pattern, each a pre-order
/// walk: a directory's own files in listing order, then each subdirectory walked completely.
///
/// The start directory is listed once however many patterns there are; the result is the same
/// as walking the tree once per pattern.
///
/// The search never changes the process's current directory, so searches may run on other
/// threads; a relative start directory is taken relative to it.
/// Hidden directories (names beginning with ".") and links to directories are not entered;
/// hidden files are found; a link to a file counts as that file.
class FileSearch {
public:
    /// Patterns separated by ";"; empty items are dropped.
    std::string filePattern() const;
    void setFilePattern(const std::string& patterns);
    /// The patterns as a list, each taken whole (a ";" in one is no separator): pattern i of
    /// the list is pattern i of patternSlice.
    void setPatternList(std::vector<std::string> patterns);

    /// The start directory, taken whole even when its name holds ";", normalised (one trailing
    /// "/" dropped); empty searches nothing.
    void setSingleStartDir(const std::string& dir);

    /// Whether the subdirectories of the start directories are searched too; true at first.
    bool recursive() const { return m_recursive; }
    void setRecursive(bool recursive) { m_recursive = recursive; }

    /// false: the sizes of files that their folder's listing reports as regular files are
    /// not looked up (FoundFileInfo::Size is -1 then), which saves one system call per file;
    /// their identity is the listing's inode on their folder's device. true at first.
    bool wantSizes() const { return m_wantSizes; }
    void setWantSizes(bool wantSizes) { m_wantSizes = wantSizes; }

    /// true: every found file is looked up and its modification time kept, one call per file
    /// also when sizes are not wanted. false at first.
    bool wantTimes() const { return m_wantTimes; }
    void setWantTimes(bool wantTimes) { m_wantTimes = wantTimes; }
    /// Whether the walk notes which folders hold caption files ("*.txt"); off by default.
    bool notesTextFiles() const { return m_noteTextFiles; }
    void setNoteTextFiles(bool note) { m_noteTextFiles = note; }

    /// Threads that walk a tree: 0 (at first) chooses by the cores available (at most two), 1
    /// walks in the calling thread. The result is the same whatever the number.
    unsigned walkThreads() const { return m_walkThreads; }
    void setWalkThreads(unsigned threads) { m_walkThreads = threads; }

    /// Folders the search never enters, by their identity (device and inode), which each
    /// search looks up once: a folder is skipped however the walk reaches it, also under another
    /// name through a link. A path that does not name a folder then skips nothing; a start
    /// directory itself is always searched. Replaces the previous list.
    void setSkippedDirectories(std::vector<std::string> absolutePaths);

    /// When not empty: folders holding a file of this name are not searched (a start directory
    /// excepted), wherever they lie. Empty at first.
    const std::string& skipMarker() const { return m_skipMarker; }
    void setSkipMarker(std::string marker) { m_skipMarker = std::move(marker); }

    const std::vector<std::string>& patternList() const { return m_patternList; }

    /// Searches anew, replacing the files found before. Throws SearchDirectoryError,
    /// SearchLimitError or IoError.
    void search();

    /// The number of files found.
    std::size_t foundCount() const { return m_found.size(); }
    /// What the walk learnt about found file i.
    FoundFileInfo foundInfo(std::size_t i) const;
    /// Appends the path of found file i below its start directory to out.
    void appendRelativePath(std::size_t i, std::string& out) const;
    /// The full path of found file i.
    std::string foundFile(std::size_t i) const;
    /// The name of found file i in its folder; valid as long as the search's result.
    std::string_view foundName(std::size_t i) const;
    /// A number that the found files of one folder share and those of different folders never
    /// do: files asked for in order tell a change of folder without building its path.
    std::uint64_t foundFolder(std::size_t i) const;
    /// True when the folder of found file i held a caption file ("*.txt") when it was listed;
    /// false also when the search did not note them (setNoteTextFiles).
    bool foundFolderHoldsText(std::size_t i) const;

    /// The found files [Begin, End) that pattern number i of patternList() found.
    struct Slice {
        std::size_t Begin = 0;
        std::size_t End = 0;
    };
    /// Valid after a search.
    Slice patternSlice(std::size_t patternIndex) const;

private:
    // The walk of one start directory (for up to 16 patterns).
    struct StartWalk {
        std::string Prefix; ///< the start directory with one separator after it
        WalkResult Result;
    };
    // Found files come pattern by pattern, so one record may be found more than once: each is
    // the index of its record in its walk's Files, 4 bytes a file. The walk is the one whose
    // first found file is the last at or before it (m_walkBegins).

    void searchStartDir(const std::string& startDir, const std::vector<FolderIdentity>& skipped);
    void clearResults();

    std::vector<std::string> m_patternList;
    std::string m_startDir;
    std::vector<std::string> m_skipped;
    bool m_recursive = true;
    bool m_wantSizes = true;
    bool m_wantTimes = false;
    bool m_noteTextFiles = false;
    unsigned m_walkThreads = 0;
    std::string m_skipMarker;
    std::deque<StartWalk> m_walks; // a deque: a walk result is moved, never copied
    std::vector<std::uint32_t> m_found;
    std::vector<std::size_t> m_walkBegins; ///< per walk: its first found file's index
    /// Index in m_walks of the walk that found file i.
    std::size_t walkOf(std::size_t i) const;
    std::vector<Slice> m_slices;
};

} // namespace lumigal
