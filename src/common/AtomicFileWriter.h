// SPDX-License-Identifier: MIT
#pragma once

#include "common/FileDescriptor.h"

#include <string>
#include <string_view>
#include <sys/types.h>

namespace lumigal {

class FolderHandle;

/// How an AtomicFileWriter puts its file in place. Pages and the settings file differ.
struct AtomicFileRules {
    /// The bytes reach the disk before the rename, and the rename before commit returns.
    bool Durable = false;
    /// An existing file keeps its permission bits; otherwise the file gets 0666 less the umask.
    bool KeepMode = false;
    /// A symbolic link's final target is replaced and the link stays; otherwise the link itself
    /// is replaced.
    bool FollowLink = false;
    /// Missing parent folders are created (never for the target of a dangling link).
    bool CreateFolders = false;
    /// An existing file keeps its owner and group where the process may give them (as root).
    bool KeepOwner = false;
    /// The new file swaps names with the old one (which then goes with the temporary name)
    /// instead of being renamed over it: as atomic, without the flush to disk that some file
    /// systems force when a rename replaces a file. Falls back to rename where unsupported.
    bool Exchange = false; /// A new file gets 0600 less the umask, for its owner's eyes only, instead of 0666 (an old
    /// file's mode still counts with KeepMode).
    bool Private = false;
};

/// Pages: many files, rewritten often, published as new files are.
inline constexpr AtomicFileRules PageFileRules { .Exchange = true };
/// The settings file: one file that must survive a crash, kept in place like an edited file.
inline constexpr AtomicFileRules SettingsFileRules {
    .Durable = true, .KeepMode = true, .FollowLink = true, .CreateFolders = true, .KeepOwner = true
};

/// Writes a file so that its name always names either the old file or the new one whole: the
/// bytes go to a hidden temporary file beside it, which takes its place on commit. Destroyed
/// without a commit, or after any failure, it removes the temporary file and leaves the old
/// file as it was. Only a regular file (or, by the rules, a symbolic link) is ever replaced: a
/// folder, device, FIFO or socket at the target is refused before anything is created. The
/// temporary name fits the file system's name limit, and it is recorded for the signal
/// cleanup while it exists. Failures throw IoError "Cannot <action> "<target>": <reason>",
/// where action is the one given or else the step's own ("create", "write", "replace").
class AtomicFileWriter {
public:
    /// Creates the temporary file for target: absolute, or relative to base when given (which
    /// must stay open while the writer lives, and whose path() is absolute), else relative to
    /// the current directory. A relative target is resolved from base exactly as from a current
    /// directory, links on its way included; messages name target as given.
    AtomicFileWriter(
        std::string target, const AtomicFileRules& rules, std::string action = {}, const FolderHandle* base = nullptr);
    /// Creates the temporary file for the file name (one component) in folder, which must stay
    /// open while the writer lives. Nothing is followed: a symbolic link at name is replaced
    /// itself, as FollowLink false says (FollowLink and CreateFolders do not apply). Messages and
    /// the signal cleanup name the files by folder.path().
    AtomicFileWriter(
        const FolderHandle& folder, std::string name, const AtomicFileRules& rules, std::string action = {});
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    /// Appends bytes to the temporary file.
    void write(std::string_view bytes);
    /// Closes the temporary file and puts it in place of the target.
    void commit();

    /// Throws the IoError the constructor would throw when target is neither missing, a regular
    /// file nor (by the rules) a symbolic link; creates nothing.
    /// A relative target is taken relative to base when given, as by the constructor.
    static void checkTarget(const std::string& target, const AtomicFileRules& rules, const std::string& action = {},
        const FolderHandle* base = nullptr);

    /// Writes bytes to path in one go.
    static void writeFile(
        const std::string& path, std::string_view bytes, const AtomicFileRules& rules, std::string action = {});
    /// Writes bytes to the file name in folder in one go.
    static void writeFile(const FolderHandle& folder, const std::string& name, std::string_view bytes,
        const AtomicFileRules& rules, std::string action = {});

    /// Puts a new hard link to the open regular file source at the file name in folder the same
    /// way: under a temporary name first, then renamed into place. Returns false, with nothing
    /// changed, when the file system does not make the link (another file system, links refused
    /// or unsupported), so that the caller can copy instead; throws IoError when the target may
    /// not be replaced or the rename fails.
    static bool linkFile(const FolderHandle& folder, const std::string& name, int source, const AtomicFileRules& rules,
        std::string action = {});

    /// Gives the temporary file this modification time, which it keeps when put in place.
    void setModified(const struct timespec& time);

private:
    AtomicFileWriter(
        const FolderHandle& folder, std::string name, const AtomicFileRules& rules, std::string action, int linkSource);
    [[noreturn]] void fail(const char* step, int error);
    void prepare(const std::string& dir);
    void createTemporary(const std::string& dir, mode_t mode);
    bool replaceTarget();
    void discard() noexcept;
    void forgetTemporary() noexcept;
    std::string fromAnywhere(const std::string& path) const;

    std::string m_target; ///< as given: error messages name it
    /// What the names below are relative to: the current directory, the base of a path or the
    /// folder given.
    int m_dirFd;
    /// True for a target named by a path (links on its way followed), false for a name in a folder.
    bool m_byPath;
    /// The folder given, as messages name it, or the base of a path; empty for a path without one.
    std::string m_shownDir;
    std::string m_destination; ///< the file actually replaced (a link's target when followed)
    AtomicFileRules m_rules;
    std::string m_action;
    std::string m_tempPath; ///< relative to m_dirFd
    FileDescriptor m_file; ///< the temporary file until commit
    int m_cleanupSlot = -1;
    /// A file to link at the temporary name instead of creating one; -1 for none.
    int m_linkSource = -1;
};

} // namespace lumigal
