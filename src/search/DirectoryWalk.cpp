#include "search/DirectoryWalk.h"

#include "common/Error.h"
#include "common/PathRules.h"
#include "search/Wildcard.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lumigal {

using paths::joinPath;

namespace {

struct DirCloser {
    DIR* dir;
    ~DirCloser()
    {
        if (dir)
            closedir(dir);
    }
};

struct Entry {
    std::string name;
    bool isDir = false;
    std::uint32_t mask = 0;
    struct stat info { };
};

class Walker {
public:
    Walker(const std::vector<std::string>& patterns, bool recursive, const std::string& displayRoot,
        const std::vector<std::string>& skipped)
        : m_patterns(patterns.begin(), patterns.end())
        , m_recursive(recursive)
        , m_displayRoot(displayRoot)
        , m_skipped(skipped)
    {
    }

    WalkResult run()
    {
        const int fd = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            throw IoError::fromErrno("read directory", m_displayRoot, errno);
        m_result.Dirs.emplace_back();
        walk(fd, 0);
        return std::move(m_result);
    }

private:
    std::uint32_t match(const char* name) const
    {
        std::uint32_t mask = 0;
        for (std::size_t i = 0; i < m_patterns.size(); ++i)
            if (m_patterns[i].matches(name))
                mask |= 1u << i;
        return mask;
    }

    // Lists one directory (taking ownership of fd), keeps its matching files and walks its
    // subdirectories in listing order.
    void walk(int fd, std::uint32_t dirIndex)
    {
        DIR* dir = fdopendir(fd);
        if (!dir) {
            const int error = errno;
            close(fd);
            fail("read directory", dirIndex, error);
        }
        DirCloser closer { dir };

        std::vector<Entry> files, subdirs;
        errno = 0;
        while (const dirent* item = readdir(dir)) {
            const char* name = item->d_name;
            if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0')))
                continue;
            classify(dirfd(dir), *item, files, subdirs);
            errno = 0;
        }
        if (errno != 0)
            fail("read directory", dirIndex, errno);

        const auto byName = [](const Entry& a, const Entry& b) { return listingOrderLess(a.name, b.name); };
        std::sort(files.begin(), files.end(), byName);
        for (Entry& file : files)
            m_result.Files.push_back(
                WalkFile { dirIndex, file.mask, std::move(file.name), static_cast<std::int64_t>(file.info.st_size),
                    static_cast<std::uint64_t>(file.info.st_dev), static_cast<std::uint64_t>(file.info.st_ino) });

        std::sort(subdirs.begin(), subdirs.end(), byName);
        for (const Entry& sub : subdirs) {
            const std::string& parent = m_result.Dirs[dirIndex];
            std::string path = parent.empty() ? sub.name : parent + "/" + sub.name;
            if (!m_skipped.empty() && std::ranges::find(m_skipped, joinPath(m_displayRoot, path)) != m_skipped.end())
                continue;
            const int childFd = openat(dirfd(dir), sub.name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (childFd < 0) {
                const int error = errno;
                m_result.Dirs.push_back(std::move(path));
                fail("enter directory", static_cast<std::uint32_t>(m_result.Dirs.size() - 1), error);
            }
            m_result.Dirs.push_back(std::move(path));
            walk(childFd, static_cast<std::uint32_t>(m_result.Dirs.size() - 1));
        }
    }

    void classify(int parentFd, const dirent& item, std::vector<Entry>& files, std::vector<Entry>& subdirs) const
    {
        const char* name = item.d_name;
        unsigned char type = item.d_type;
        if (type == DT_UNKNOWN) {
            struct stat own { };
            if (fstatat(parentFd, name, &own, AT_SYMLINK_NOFOLLOW) != 0)
                return;
            type = S_ISDIR(own.st_mode) ? DT_DIR
                : S_ISREG(own.st_mode)  ? DT_REG
                : S_ISLNK(own.st_mode)  ? DT_LNK
                                        : DT_FIFO;
        }
        if (type == DT_DIR) {
            // Hidden directories are never entered.
            if (m_recursive && name[0] != '.')
                subdirs.push_back(Entry { name, true, 0, {} });
            return;
        }
        if (type != DT_REG && type != DT_LNK)
            return;
        const std::uint32_t mask = match(name);
        if (mask == 0)
            return;
        // A link counts as the file it leads to; links to directories and dangling links are
        // skipped, which also keeps the walk free of cycles.
        Entry entry { name, false, mask, {} };
        if (fstatat(parentFd, name, &entry.info, 0) != 0 || !S_ISREG(entry.info.st_mode))
            return;
        files.push_back(std::move(entry));
    }

    // Leaves the current directory where the failure happened, then reports it.
    [[noreturn]] void fail(const char* action, std::uint32_t dirIndex, int error)
    {
        const std::string& failed = m_result.Dirs[dirIndex];
        const std::string parent(paths::parentDir(failed));
        if (!parent.empty() && chdir(parent.c_str()) != 0) {
            // The failure being reported matters more than where the directory ends up.
        }
        throw IoError::fromErrno(action, failed.empty() ? m_displayRoot : joinPath(m_displayRoot, failed), error);
    }

    std::vector<CompiledWildcard> m_patterns;
    bool m_recursive;
    const std::string& m_displayRoot;
    const std::vector<std::string>& m_skipped;
    WalkResult m_result;
};

} // namespace

WalkResult walkCurrentDirectory(const std::vector<std::string>& patterns, bool recursive,
    const std::string& displayRoot, const std::vector<std::string>& skipped)
{
    return Walker(patterns, recursive, displayRoot, skipped).run();
}

} // namespace lumigal
