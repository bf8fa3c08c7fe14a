// SPDX-License-Identifier: MIT
#include "search/DirectoryWalk.h"

#include "common/Error.h"
#include "common/PathRules.h"
#include "common/WorkerThreads.h"
#include "search/DirectoryListing.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <exception>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace lumigal {

namespace {

// A directory whose subdirectories are still to be walked.
struct Frame {
    std::uint32_t Dir = 0;
    std::uint64_t Device = 0;
    std::uint64_t Inode = 0;
    std::vector<std::uint32_t> Subdirs; // name ids, in listing order
    std::size_t Next = 0;
};

// Depth-first over an explicit stack, holding only the directory being worked on open: a
// parent is opened again through ".." (checked to be the same directory) when its next
// subdirectory is due.
class SerialWalk {
public:
    SerialWalk(const WalkRequest& request, const std::string& displayRoot)
        : m_lister(request)
        , m_displayRoot(displayRoot)
    {
    }

    // The whole tree of startDir (absolute, or relative to the current directory).
    WalkResult run(const std::string& startDir)
    {
        m_anchor = startDir;
        return runFrom("");
    }

    // The tree of subdirectory name of the directory base, for a walk shared between threads;
    // prefix is that subdirectory's path below the start, for messages. Empty when that
    // subdirectory is skipped.
    WalkResult runSubtree(int base, const std::string& name, const std::string& prefix)
    {
        m_base = base;
        m_prefix = prefix;
        return runFrom(name);
    }

private:
    WalkResult runFrom(const std::string& startName)
    {
        // The start directory is reached as its path says, links included; below it no link is
        // ever followed.
        const int startFd = startName.empty()
            ? openat(m_base, m_anchor.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)
            : openat(m_base, startName.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        const int startError = errno;
        m_result.Dirs.push_back(WalkDir { 0, m_result.Names.add(startName), 0, 0 });
        if (startFd < 0)
            fail(startName.empty() ? "read directory" : "enter directory", 0, startError);
        if (const int error = m_current.adopt(startFd))
            fail("read directory", 0, error);
        enter(Frame(), !startName.empty());

        while (!m_stack.empty()) {
            Frame& top = m_stack.back();
            if (top.Next == top.Subdirs.size()) {
                m_stack.pop_back();
                continue;
            }
            const std::uint32_t name = top.Subdirs[top.Next++];
            Frame child;
            holdLevel(m_stack.size() - 1);
            const std::uint32_t parent = top.Dir;
            m_parent = DirHandle(); // the held directory becomes the parent
            const int fd
                = openat(m_current.fd(), m_result.Names.get(name), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            const int openError = errno;
            child.Dir = static_cast<std::uint32_t>(m_result.Dirs.size());
            m_result.Dirs.push_back(WalkDir { parent, name, static_cast<std::uint32_t>(m_result.Files.size()), 0 });
            if (fd < 0)
                fail("enter directory", child.Dir, openError);
            // The parent stays open: when the child has no subdirectories, as most photo
            // folders do, the walk goes back to it without opening and checking it again.
            m_parent = std::move(m_current);
            m_current.adopt(fd);
            ++m_level;
            enter(std::move(child), true);
        }
        return std::move(m_result);
    }

    // Lists the directory just opened, keeps its files and stacks its subdirectories; a skipped
    // one is left out as if it were not there.
    void enter(Frame frame, bool mayBeSkipped)
    {
        if (const int error = m_lister.list(m_current, mayBeSkipped))
            fail("read directory", frame.Dir, error);
        if (m_lister.skipped()) {
            m_result.Dirs.pop_back(); // it holds nothing; the next directory takes its place
            return;
        }
        frame.Device = m_lister.device();
        frame.Inode = m_lister.inode();
        frame.Subdirs = m_lister.appendTo(m_result, frame.Dir);
        m_stack.push_back(std::move(frame));
    }

    // Makes the held directory the one at depth on the stack, climbing from a deeper one.
    void holdLevel(std::size_t depth)
    {
        if (m_level == depth)
            return;
        if (m_parent && m_level == depth + 1) {
            m_current = std::move(m_parent);
            m_level = depth;
            return;
        }
        m_parent = DirHandle();
        const Frame& frame = m_stack[depth];
        int error = 0;
        while (m_level > depth && error == 0) {
            // Many levels per call, but short of the longest path the system takes.
            const std::size_t step = std::min<std::size_t>(m_level - depth, 1000);
            std::string up = "..";
            for (std::size_t i = 1; i < step; ++i)
                up += "/..";
            DirHandle next;
            error = next.adopt(openat(m_current.fd(), up.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
            m_current = std::move(next);
            m_level -= step;
        }
        struct stat info { };
        if (error != 0 || fstat(m_current.fd(), &info) != 0 || static_cast<std::uint64_t>(info.st_dev) != frame.Device
            || static_cast<std::uint64_t>(info.st_ino) != frame.Inode) {
            // A folder on the way was moved meanwhile: go down from the start by name instead.
            m_current = DirHandle();
            error = m_current.adopt(reopenFromStart(depth));
        }
        m_level = depth;
        if (error != 0)
            fail("enter directory", frame.Dir, error);
    }

    int reopenFromStart(std::size_t depth)
    {
        int fd = openat(m_base, m_anchor.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        for (std::size_t l = m_prefix.empty() ? 1 : 0; l <= depth && fd >= 0; ++l) {
            const int next = openat(fd, m_result.Names.get(m_result.Dirs[m_stack[l].Dir].Name),
                O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            const int error = errno;
            close(fd);
            fd = next;
            errno = error;
        }
        return fd;
    }

    // Reports the failure, naming the directory below the start.
    [[noreturn]] void fail(const char* action, std::uint32_t dir, int error)
    {
        std::string relative = m_prefix;
        if (dir != 0 && !relative.empty())
            relative += '/';
        m_result.appendDirPath(dir, relative);
        throw IoError::fromErrno(
            action, relative.empty() ? m_displayRoot : paths::joinPath(m_displayRoot, relative), error);
    }

    DirectoryLister m_lister;
    const std::string& m_displayRoot;
    WalkResult m_result;
    std::vector<Frame> m_stack;
    DirHandle m_current;
    DirHandle m_parent; ///< when open, the directory one level above the held one
    std::size_t m_level = 0; ///< depth of the held directory on the stack
    /// With m_anchor, the directory the walk starts from: the start directory's path from the
    /// current one, or when the walk is shared between threads, "." in the parent of the
    /// subtree's folder.
    int m_base = AT_FDCWD;
    std::string m_anchor = ".";
    /// The subtree's folder below the start directory when the walk is shared between threads;
    /// empty for the whole tree.
    std::string m_prefix;
};

// One subdirectory of the folder where the walk splits, walked whole by one thread.
struct Part {
    std::string Name;
    WalkResult Result;
    std::exception_ptr Error;
};

// Appends part (a subtree whose folder is a subdirectory of directory parent of out) to out,
// emptying part as it goes so that the two never both hold the whole walk.
void appendPart(WalkResult& out, WalkResult& part, std::uint32_t parent)
{
    const auto offset = static_cast<std::uint32_t>(out.Dirs.size());
    const auto fileOffset = static_cast<std::uint32_t>(out.Files.size());
    // The part's names move over whole: no name is copied.
    const std::uint32_t nameOffset = out.Names.adopt(std::move(part.Names));
    for (std::uint32_t d = 0; !part.Dirs.empty(); ++d) {
        const WalkDir dir = part.Dirs.front();
        part.Dirs.pop_front();
        out.Dirs.push_back(WalkDir { d == 0 ? parent : dir.Parent + offset, dir.Name + nameOffset,
            dir.FirstFile + fileOffset, out.deviceIndex(part.Devices[dir.Device]), dir.HoldsText });
    }
    for (const WalkLargeSize& large : part.LargeSizes)
        out.LargeSizes.push_back(WalkLargeSize { large.File + fileOffset, large.Size });
    for (const WalkDeviceException& exception : part.DeviceExceptions)
        out.DeviceExceptions.push_back(
            WalkDeviceException { exception.File + fileOffset, out.deviceIndex(part.Devices[exception.Device]) });
    for (const std::uint32_t link : part.Links)
        out.Links.push_back(link + fileOffset);
    while (!part.Times.empty()) {
        out.Times.push_back(part.Times.front());
        part.Times.pop_front();
    }
    while (!part.Files.empty()) {
        WalkFile file = part.Files.front();
        part.Files.pop_front();
        file.Name += nameOffset;
        out.Files.push_back(file);
    }
    part = WalkResult();
}

// Lists the start directory, and while a directory has a single subdirectory to walk, that
// one too: the first directory with two or more is where threads can share the walk. Returns
// that directory open (empty when the walk ends before) and sets split to its index in result
// and subdirs to its subdirectories' name ids.
DirHandle walkToSplit(const std::string& startDir, const WalkRequest& request, const std::string& displayRoot,
    WalkResult& result, std::uint32_t& split, std::vector<std::uint32_t>& subdirs)
{
    DirectoryLister lister(request);
    DirHandle parent;
    DirHandle current;
    const auto fail = [&](const char* action, std::uint32_t dir, int error) {
        std::string relative;
        result.appendDirPath(dir, relative);
        throw IoError::fromErrno(
            action, relative.empty() ? displayRoot : paths::joinPath(displayRoot, relative), error);
    };
    if (const int error = current.adopt(open(startDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)))
        fail("read directory", 0, error);
    result.Dirs.push_back(WalkDir { 0, result.Names.add(""), 0, 0 });
    for (std::uint32_t dir = 0;;) {
        if (const int error = lister.list(current, dir != 0))
            fail("read directory", dir, error);
        if (lister.skipped()) {
            result.Dirs.pop_back(); // as if it were not there
            return DirHandle();
        }
        subdirs = lister.appendTo(result, dir);
        if (subdirs.size() != 1) {
            split = dir;
            return current;
        }
        const std::uint32_t name = subdirs.front();
        parent = std::exchange(current, DirHandle());
        const int fd = openat(parent.fd(), result.Names.get(name), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        const int openError = errno;
        result.Dirs.push_back(WalkDir { dir, name, static_cast<std::uint32_t>(result.Files.size()), 0 });
        dir = static_cast<std::uint32_t>(result.Dirs.size() - 1);
        if (fd < 0)
            fail("enter directory", dir, openError);
        if (const int error = current.adopt(fd))
            fail("read directory", dir, error);
    }
}

// The start directory is listed first, and below it every directory down to the first that
// has two or more subdirectories; then threads take that one's subdirectories one by one,
// each walking one whole in pre-order, and the subtrees are put together in listing order:
// the same result as one thread's walk, whichever depth the tree branches at.
WalkResult sharedWalk(
    const std::string& startDir, const WalkRequest& request, const std::string& displayRoot, unsigned threads)
{
    WalkResult result;
    std::uint32_t split = 0;
    std::vector<std::uint32_t> subdirs;
    const DirHandle splitDir = walkToSplit(startDir, request, displayRoot, result, split, subdirs);
    if (!splitDir)
        return result;
    std::string splitPath;
    result.appendDirPath(split, splitPath);
    std::vector<Part> parts(subdirs.size());
    for (std::size_t i = 0; i < subdirs.size(); ++i)
        parts[i].Name = result.Names.view(subdirs[i]);

    std::atomic<std::size_t> next { 0 };
    std::atomic<std::size_t> firstFailure { parts.size() };
    const auto work = [&] {
        for (std::size_t i = next++; i < parts.size(); i = next++) {
            if (i > firstFailure.load())
                continue; // an earlier subtree failed: the walk ends there
            Part& part = parts[i];
            SerialWalk walk(request, displayRoot);
            try {
                part.Result = walk.runSubtree(
                    splitDir.fd(), part.Name, splitPath.empty() ? part.Name : splitPath + '/' + part.Name);
            } catch (...) {
                part.Error = std::current_exception();
                std::size_t known = firstFailure.load();
                while (i < known && !firstFailure.compare_exchange_weak(known, i)) { }
            }
        }
    };
    std::vector<std::thread> helpers;
    helpers.reserve(std::min<std::size_t>(threads, parts.size()));
    for (unsigned t = 1; t < threads && t < parts.size(); ++t) {
        std::thread helper = startThread(work);
        if (!helper.joinable())
            break; // no thread to spare: those started and this one walk the rest
        helpers.push_back(std::move(helper));
    }
    work();
    for (std::thread& helper : helpers)
        helper.join();

    for (Part& part : parts) {
        if (part.Error)
            std::rethrow_exception(part.Error);
        appendPart(result, part.Result, split);
    }
    return result;
}

} // namespace

WalkResult walkDirectory(const std::string& startDir, const WalkRequest& request, const std::string& displayRoot)
{
    // Two threads keep two cores busy; a third finds the file system's own locks in its way.
    const unsigned threads = request.Threads != 0 ? request.Threads : std::min(usableCores(), 2u);
    if (request.Recursive && threads > 1)
        return sharedWalk(startDir, request, displayRoot, threads);
    return SerialWalk(request, displayRoot).run(startDir);
}

} // namespace lumigal
