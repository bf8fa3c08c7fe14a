#include "search/DirectoryWalk.h"

#include "common/Error.h"
#include "common/PathRules.h"
#include "search/DirectoryListing.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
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
    std::vector<std::uint32_t> SkipCandidates; // skipped folders this directory leads to
};

// Depth-first over an explicit stack, holding only the directory being worked on open: a
// parent is opened again through ".." (checked to be the same directory) when its next
// subdirectory is due.
class SerialWalk {
public:
    SerialWalk(const WalkRequest& request, const std::string& displayRoot)
        : m_request(request)
        , m_lister(request)
        , m_displayRoot(displayRoot)
    {
    }

    WalkResult run()
    {
        if (const int error = m_current.adopt(open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)))
            throw IoError::fromErrno("read directory", m_displayRoot, error);
        m_result.Dirs.push_back(WalkDir { 0, m_result.Names.add("") });
        Frame root;
        for (std::uint32_t i = 0; i < m_request.Skipped.size(); ++i)
            if (!m_request.Skipped[i].empty())
                root.SkipCandidates.push_back(i);
        enter(std::move(root));

        while (!m_stack.empty()) {
            Frame& top = m_stack.back();
            if (top.Next == top.Subdirs.size()) {
                m_stack.pop_back();
                continue;
            }
            const std::uint32_t name = top.Subdirs[top.Next++];
            Frame child;
            if (skipped(top, m_stack.size() - 1, m_result.Names.view(name), child.SkipCandidates))
                continue;
            holdLevel(m_stack.size() - 1);
            const std::uint32_t parent = top.Dir;
            const int fd
                = openat(m_current.fd(), m_result.Names.get(name), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            const int openError = errno;
            child.Dir = static_cast<std::uint32_t>(m_result.Dirs.size());
            m_result.Dirs.push_back(WalkDir { parent, name });
            if (fd < 0)
                fail("enter directory", child.Dir, openError, m_current.fd());
            // The parent's listing is closed before the child's is read.
            if (const int error = m_current.adopt(fd))
                fail("read directory", child.Dir, error, -1);
            ++m_level;
            enter(std::move(child));
        }
        return std::move(m_result);
    }

private:
    // Lists the directory just opened, keeps its files and stacks its subdirectories.
    void enter(Frame frame)
    {
        if (const int error = m_lister.list(m_current))
            fail("read directory", frame.Dir, error, -1);
        frame.Device = m_lister.device();
        frame.Inode = m_lister.inode();
        frame.Subdirs = m_lister.appendTo(m_result, frame.Dir);
        m_stack.push_back(std::move(frame));
    }

    // Whether the subdirectory name of top (at depth) is a skipped folder; fills the skipped
    // folders that lie further below it.
    bool skipped(const Frame& top, std::size_t depth, std::string_view name, std::vector<std::uint32_t>& below) const
    {
        for (const std::uint32_t i : top.SkipCandidates) {
            const std::vector<std::string>& parts = m_request.Skipped[i];
            if (parts[depth] != name)
                continue;
            if (parts.size() == depth + 1)
                return true;
            below.push_back(i);
        }
        return false;
    }

    // Makes the held directory the one at depth on the stack, climbing from a deeper one.
    void holdLevel(std::size_t depth)
    {
        if (m_level == depth)
            return;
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
            fail("enter directory", frame.Dir, error, -1);
    }

    int reopenFromStart(std::size_t depth)
    {
        int fd = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        for (std::size_t l = 1; l <= depth && fd >= 0; ++l) {
            const int next = openat(fd, m_result.Names.get(m_result.Dirs[m_stack[l].Dir].Name),
                O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            const int error = errno;
            close(fd);
            fd = next;
            errno = error;
        }
        return fd;
    }

    // Leaves the current directory at the failed directory's parent (held open as parentFd
    // when known), then reports the failure.
    [[noreturn]] void fail(const char* action, std::uint32_t dir, int error, int parentFd)
    {
        if (dir != 0) {
            const bool moved
                = parentFd >= 0 ? fchdir(parentFd) == 0 : m_current && fchdir(m_current.fd()) == 0 && chdir("..") == 0;
            static_cast<void>(moved); // the failure being reported matters more than where we end up
        }
        std::string relative;
        m_result.appendDirPath(dir, relative);
        throw IoError::fromErrno(
            action, relative.empty() ? m_displayRoot : paths::joinPath(m_displayRoot, relative), error);
    }

    const WalkRequest& m_request;
    DirectoryLister m_lister;
    const std::string& m_displayRoot;
    WalkResult m_result;
    std::vector<Frame> m_stack;
    DirHandle m_current;
    std::size_t m_level = 0; ///< depth of the held directory on the stack
};

} // namespace

WalkResult walkCurrentDirectory(const WalkRequest& request, const std::string& displayRoot)
{
    return SerialWalk(request, displayRoot).run();
}

} // namespace lumigal
