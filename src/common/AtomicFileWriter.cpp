// SPDX-License-Identifier: MIT
#include "common/AtomicFileWriter.h"

#include "common/Error.h"
#include "common/FolderHandle.h"
#include "common/PathRules.h"
#include "common/TempFileRegistry.h"
#include "common/TemporaryNames.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace lumigal {

namespace fs = std::filesystem;

namespace {

// The file a path finally names when it is a chain of symbolic links (also a dangling one).
std::string followLinks(const std::string& given)
{
    fs::path path = given;
    std::error_code error;
    for (int hops = 0; hops < 40 && fs::is_symlink(fs::symlink_status(path, error)); ++hops) {
        const fs::path target = fs::read_symlink(path, error);
        if (error)
            break;
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    return path.string();
}

// Why a file at path (relative to dirFd) must not be replaced, or nullptr when it may be (or is
// missing).
const char* refusalOf(int dirFd, const std::string& path, const AtomicFileRules& rules)
{
    struct stat info { };
    if (::fstatat(dirFd, path.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        return nullptr; // missing, or a failure the write itself reports
    if (S_ISREG(info.st_mode) || (S_ISLNK(info.st_mode) && !rules.FollowLink))
        return nullptr;
    if (S_ISDIR(info.st_mode))
        return "it is a folder, not a regular file";
    if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode))
        return "it is a device, not a regular file";
    if (S_ISFIFO(info.st_mode))
        return "it is a FIFO (named pipe), not a regular file";
    if (S_ISSOCK(info.st_mode))
        return "it is a socket, not a regular file";
    if (S_ISLNK(info.st_mode))
        return "it is a symbolic link that leads nowhere after many links";
    return "it is not a regular file";
}

// Throws the refusal to replace target when the file the rules lead to may not be replaced.
void refuseUnlessReplaceable(int dirFd, const std::string& target, const std::string& destination,
    const AtomicFileRules& rules, const std::string& action)
{
    if (const char* refusal = refusalOf(dirFd, destination, rules))
        throw IoError(
            "Cannot " + (action.empty() ? std::string("replace") : action) + " \"" + target + "\": " + refusal);
}

// The characters of a temporary name's suffix, different for each call in and across processes.
std::string randomSuffix()
{
    static std::atomic<std::uint64_t> counter { 0 };
    std::uint64_t x = (static_cast<std::uint64_t>(::getpid()) << 32)
        ^ static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count())
        ^ (counter.fetch_add(1) + 1) * 0x9E3779B97F4A7C15ULL;
    x ^= x >> 33;
    x *= 0xFF51AFD7ED558CCDULL;
    x ^= x >> 33;
    static constexpr char Digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string suffix(temporaryNames::SuffixLength, 'A');
    for (char& c : suffix) {
        c = Digits[x % 62];
        x /= 62;
    }
    return suffix;
}

} // namespace

namespace {

// path as a path that needs no base: a relative one is put below baseDir when there is one.
std::string pathFromAnywhere(const std::string& path, const std::string& baseDir)
{
    return baseDir.empty() || paths::isAbsolute(path) ? path : paths::joinPath(baseDir, path);
}

} // namespace

void AtomicFileWriter::checkTarget(
    const std::string& target, const AtomicFileRules& rules, const std::string& action, const FolderHandle* base)
{
    refuseUnlessReplaceable(base ? base->fd() : AT_FDCWD, target,
        rules.FollowLink ? followLinks(pathFromAnywhere(target, base ? base->path() : std::string())) : target, rules,
        action);
}

AtomicFileWriter::AtomicFileWriter(
    std::string target, const AtomicFileRules& rules, std::string action, const FolderHandle* base)
    : m_target(std::move(target))
    , m_dirFd(base ? base->fd() : AT_FDCWD)
    , m_byPath(true)
    , m_shownDir(base ? base->path() : std::string())
    , m_destination(rules.FollowLink ? followLinks(fromAnywhere(m_target)) : m_target)
    , m_rules(rules)
    , m_action(std::move(action))
{
    prepare(std::string(paths::parentDir(m_destination)));
}

std::string AtomicFileWriter::fromAnywhere(const std::string& path) const
{
    return pathFromAnywhere(path, m_shownDir);
}

AtomicFileWriter::AtomicFileWriter(
    const FolderHandle& folder, std::string name, const AtomicFileRules& rules, std::string action)
    : AtomicFileWriter(folder, std::move(name), rules, std::move(action), -1)
{
}

AtomicFileWriter::AtomicFileWriter(
    const FolderHandle& folder, std::string name, const AtomicFileRules& rules, std::string action, int linkSource)
    : m_target(folder.pathOf(name))
    , m_dirFd(folder.fd())
    , m_byPath(false)
    , m_shownDir(folder.path())
    , m_destination(std::move(name))
    , m_rules(rules)
    , m_action(std::move(action))
    , m_linkSource(linkSource)
{
    m_rules.FollowLink = false;
    m_rules.CreateFolders = false;
    if (m_destination.empty() || m_destination == "." || m_destination == ".."
        || m_destination.find(paths::Separator) != std::string::npos)
        throw IoError("Cannot " + (m_action.empty() ? std::string("create") : m_action) + " \"" + m_target
            + "\": it is not a file name");
    prepare({});
}

void AtomicFileWriter::prepare(const std::string& dir)
{
    refuseUnlessReplaceable(m_dirFd, m_target, m_destination, m_rules, m_action);

    // A dangling link names a file that was never there: its folders are not made up.
    if (m_rules.CreateFolders && !dir.empty()
        && (m_destination == m_target || m_destination == fromAnywhere(m_target))) {
        std::error_code error;
        fs::create_directories(fromAnywhere(dir), error);
        if (error)
            fail("create", error.value());
    }

    struct stat old { };
    // A path's link is followed for its mode and owner as before; in a folder nothing is.
    const bool hasOld = (m_rules.KeepMode || m_rules.KeepOwner)
        && ::fstatat(m_dirFd, m_destination.c_str(), &old, m_byPath ? 0 : AT_SYMLINK_NOFOLLOW) == 0;
    const bool keepsMode = hasOld && m_rules.KeepMode;
    // A new file gets 0666 (0600 when private) less the umask from the system itself; the mode an
    // old file keeps is set again below, as the umask may have cleared some of its bits.
    const mode_t mode = keepsMode ? static_cast<mode_t>(old.st_mode & 07777) : m_rules.Private ? 0600 : 0666;
    createTemporary(dir, mode);

    if (hasOld && m_rules.KeepOwner && (old.st_uid != geteuid() || old.st_gid != getegid())) {
        // Only root may give a file away; anyone else keeps today's result, a file of their own.
        // A change of owner clears the set-id bits, which the mode below restores.
        if (fchown(m_file.get(), old.st_uid, old.st_gid) != 0 && errno != EPERM)
            fail("create", errno);
    }
    if (keepsMode && fchmod(m_file.get(), mode) != 0)
        fail("create", errno);
}

void AtomicFileWriter::createTemporary(const std::string& dir, mode_t mode)
{
    // A hidden name beside the file: same file system, so the final rename is atomic. It is
    // created with the final mode (less the umask), so it is never more open than the result.
    std::string base(paths::fileName(m_destination));
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string hidden = temporaryNames::of(base, randomSuffix());
        std::string path = dir.empty() ? hidden : paths::joinPath(dir, hidden);
        // Recorded before it exists, so that no signal can come between its creation and its
        // record; a random name that already exists is someone else's only by a rare chance.
        m_cleanupSlot = tempfiles::add(m_byPath ? fromAnywhere(path) : paths::joinPath(m_shownDir, hidden));
        // A signal's cleanup has begun on another thread: whatever is created now would stay.
        if (m_cleanupSlot == tempfiles::Refused) {
            m_cleanupSlot = -1;
            fail("create", ECANCELED);
        }
        bool created = false;
        if (m_linkSource >= 0) {
            // The open file itself, whatever became of the name it was opened by.
            const std::string source = "/proc/self/fd/" + std::to_string(m_linkSource);
            created = ::linkat(AT_FDCWD, source.c_str(), m_dirFd, path.c_str(), AT_SYMLINK_FOLLOW) == 0;
        } else {
            m_file.reset(::openat(m_dirFd, path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
            created = static_cast<bool>(m_file);
        }
        if (created) {
            tempfiles::created(m_cleanupSlot);
            m_tempPath = std::move(path);
            return;
        }
        const int error = errno;
        tempfiles::remove(m_cleanupSlot);
        m_cleanupSlot = -1;
        errno = error;
        // Not linked: the caller copies instead (linkFile sees no temporary name).
        if (m_linkSource >= 0 && errno != EEXIST && errno != ENAMETOOLONG)
            return;
        if (errno == ENAMETOOLONG) {
            // Shorten the base so that the temporary name fits where the target's name fits.
            const long limit = !m_byPath ? ::fpathconf(m_dirFd, _PC_NAME_MAX)
                                         : ::pathconf(fromAnywhere(dir.empty() ? "." : dir).c_str(), _PC_NAME_MAX);
            const std::size_t fit = static_cast<std::size_t>(limit > 0 ? limit : 255);
            const std::size_t extra = hidden.size() - base.size();
            if (fit <= extra || base.size() + extra <= fit)
                fail("create", ENAMETOOLONG);
            base.resize(fit - extra);
            continue;
        }
        if (errno != EEXIST)
            fail("create", errno);
    }
    fail("create", EEXIST);
}

AtomicFileWriter::~AtomicFileWriter()
{
    discard();
}

void AtomicFileWriter::writeFile(
    const std::string& path, std::string_view bytes, const AtomicFileRules& rules, std::string action)
{
    AtomicFileWriter file(path, rules, std::move(action));
    file.write(bytes);
    file.commit();
}

void AtomicFileWriter::writeFile(const FolderHandle& folder, const std::string& name, std::string_view bytes,
    const AtomicFileRules& rules, std::string action)
{
    AtomicFileWriter file(folder, name, rules, std::move(action));
    file.write(bytes);
    file.commit();
}

bool AtomicFileWriter::linkFile(
    const FolderHandle& folder, const std::string& name, int source, const AtomicFileRules& rules, std::string action)
{
    // A link is the source file itself, with its own mode and owner.
    AtomicFileRules linkRules = rules;
    linkRules.KeepMode = linkRules.KeepOwner = false;
    AtomicFileWriter file(folder, name, linkRules, std::move(action), source);
    if (file.m_tempPath.empty())
        return false;
    if (!file.replaceTarget())
        file.fail("replace", errno);
    return true;
}

void AtomicFileWriter::setModified(const struct timespec& time)
{
    if (!m_file)
        throw IoError("Cannot write \"" + m_target + "\": the file is already closed");
    const struct timespec times[2] = { { 0, UTIME_OMIT }, time };
    if (::futimens(m_file.get(), times) != 0)
        fail("write", errno);
}

void AtomicFileWriter::write(std::string_view bytes)
{
    if (!m_file)
        throw IoError("Cannot write \"" + m_target + "\": the file is already closed");
    while (!bytes.empty()) {
        const ssize_t written = ::write(m_file.get(), bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            fail("write", errno);
        if (written == 0)
            fail("write", EIO);
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

void AtomicFileWriter::commit()
{
    if (!m_file)
        throw IoError("Cannot write \"" + m_target + "\": the file is already closed");
    if (m_rules.Durable && ::fsync(m_file.get()) != 0)
        fail("write", errno);
    if (!m_file.close())
        fail("write", errno);
    if (!replaceTarget())
        fail("replace", errno);
    // Make the rename itself durable; a failure here loses nothing that was not already safe.
    if (m_rules.Durable && !m_byPath) {
        ::fsync(m_dirFd);
    } else if (m_rules.Durable) {
        const std::string dir(paths::parentDir(m_destination));
        const FileDescriptor folder(
            ::openat(m_dirFd, dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (folder)
            ::fsync(folder.get());
    }
}

bool AtomicFileWriter::replaceTarget()
{
#ifdef RENAME_EXCHANGE
    if (m_rules.Exchange) {
        if (renameat2(m_dirFd, m_tempPath.c_str(), m_dirFd, m_destination.c_str(), RENAME_EXCHANGE) == 0) {
            struct stat swapped { };
            if (fstatat(m_dirFd, m_tempPath.c_str(), &swapped, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISREG(swapped.st_mode)
                && !S_ISLNK(swapped.st_mode)) {
                // Something else appeared at the target after the check: put it back.
                if (renameat2(m_dirFd, m_tempPath.c_str(), m_dirFd, m_destination.c_str(), RENAME_EXCHANGE) != 0) {
                    const int error = errno;
                    const std::string movedTo = m_byPath ? m_tempPath : paths::joinPath(m_shownDir, m_tempPath);
                    forgetTemporary(); // it holds the user's entry now, never to be removed
                    throw IoError("Cannot replace \"" + m_target + "\": it is not a regular file, and it could not be "
                        + "moved back from \"" + movedTo + "\": " + systemErrorText(error));
                }
                errno = S_ISDIR(swapped.st_mode) ? EISDIR : EINVAL;
                return false;
            }
            unlinkat(m_dirFd, m_tempPath.c_str(), 0);
            forgetTemporary();
            return true;
        }
        // Nothing to swap with yet, or a file system without the exchange: rename instead.
        if (errno != ENOENT && errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
            return false;
    }
#endif
    if (renameat(m_dirFd, m_tempPath.c_str(), m_dirFd, m_destination.c_str()) != 0)
        return false;
    forgetTemporary();
    return true;
}

void AtomicFileWriter::fail(const char* step, int error)
{
    discard();
    throw IoError::fromErrno(m_action.empty() ? step : m_action, m_target, error);
}

void AtomicFileWriter::discard() noexcept
{
    m_file.reset();
    if (!m_tempPath.empty()) {
        ::unlinkat(m_dirFd, m_tempPath.c_str(), 0);
        forgetTemporary();
    }
}

void AtomicFileWriter::forgetTemporary() noexcept
{
    tempfiles::remove(m_cleanupSlot);
    m_cleanupSlot = -1;
    m_tempPath.clear();
}

} // namespace lumigal
