// SPDX-License-Identifier: MIT
#include "search/DirectoryListing.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace lumigal {

// Turns an open folder into two sorted lists, the files that match a pattern and the
// subdirectories to walk, and copies them into a walk's result. list() resets the per-folder state
// and reads raw entries in blocks, passing each to classify(), which drops it or stores its name
// and a record. appendTo() then reads that state, so it belongs between a successful list() of a
// folder and the next one. Names sit end to end in one string and the records hold offsets into
// it.
DirectoryLister::DirectoryLister(const WalkRequest& request)
    : m_patterns(request.Patterns.begin(), request.Patterns.end())
    , m_recursive(request.Recursive)
    , m_wantSizes(request.WantSizes)
    , m_wantTimes(request.WantTimes)
    , m_noteTextFiles(request.NoteTextFiles)
    , m_skippedFolders(request.Skipped)
    , m_skipMarker(request.SkipMarker)
    , m_buffer(32 * 1024)
{
    // list() looks folders up by binary search, which would miss some in an unsorted vector.
    std::sort(m_skippedFolders.begin(), m_skippedFolders.end());
}

int DirectoryLister::list(const DirHandle& dir, bool mayBeSkipped)
{
    m_names.clear();
    m_files.clear();
    m_subdirs.clear();
    m_skipped = false;
    m_holdsText = false;
    struct stat own { };
    if (fstat(dir.fd(), &own) != 0)
        return errno;
    m_device = static_cast<std::uint64_t>(own.st_dev);
    m_inode = static_cast<std::uint64_t>(own.st_ino);
    // The folder's own identity is known here anyway, so skipping by identity costs no call.
    if (mayBeSkipped
        && std::binary_search(m_skippedFolders.begin(), m_skippedFolders.end(), FolderIdentity { m_device, m_inode })) {
        m_skipped = true;
        return 0;
    }

    for (;;) {
        const ssize_t got = getdents64(dir.fd(), m_buffer.data(), m_buffer.size());
        // What was gathered before the error stays in the members unsorted, so a nonzero return
        // means the listing must not be used.
        if (got < 0)
            return errno;
        if (got == 0)
            break;
        for (ssize_t at = 0; at < got;) {
            const auto* item = reinterpret_cast<const dirent64*>(m_buffer.data() + at);
            // Entries vary in length. Stepping on before the tests below lets their continue reach
            // the next entry instead of looping on this one.
            at += item->d_reclen;
            const char* itemName = item->d_name;
            if (itemName[0] == '.' && (itemName[1] == '\0' || (itemName[1] == '.' && itemName[2] == '\0')))
                continue;
            // A marker seen on the way: the first byte keeps the test off nearly every name.
            if (mayBeSkipped && !m_skipMarker.empty() && itemName[0] == m_skipMarker[0] && m_skipMarker == itemName
                && (item->d_type == DT_REG || item->d_type == DT_UNKNOWN)) {
                // Entries come in no useful order, so files and subdirectories may already have
                // been kept when the marker turns up.
                m_names.clear();
                m_files.clear();
                m_subdirs.clear();
                m_skipped = true;
                return 0;
            }
            // Tested before classify(), which drops names that match no pattern.
            if (m_noteTextFiles && !m_holdsText && std::string_view(itemName).ends_with(".txt"))
                m_holdsText = true;
            classify(dir.fd(), itemName, item->d_type, static_cast<std::uint64_t>(item->d_ino));
        }
    }

    // Sorting moves the records only; the offsets they hold into m_names stay valid.
    std::sort(m_files.begin(), m_files.end(),
        [this](const File& a, const File& b) { return listingOrderLess(name(a.Name), name(b.Name)); });
    std::sort(m_subdirs.begin(), m_subdirs.end(),
        [this](std::uint32_t a, std::uint32_t b) { return listingOrderLess(name(a), name(b)); });
    return 0;
}

std::vector<std::uint32_t> DirectoryLister::appendTo(WalkResult& out, std::uint32_t dirIndex) const
{
    WalkDir& dir = out.Dirs[dirIndex];
    // Taken before any file is added: with 40 files already in out, this folder's begin at index
    // 40.
    dir.FirstFile = static_cast<std::uint32_t>(out.Files.size());
    dir.Device = out.deviceIndex(m_device);
    dir.HoldsText = m_holdsText;
    for (const File& file : m_files) {
        // Only a link leads to another file system, now and then.
        if (file.Device != m_device)
            out.DeviceExceptions.push_back(
                WalkDeviceException { static_cast<std::uint32_t>(out.Files.size()), out.deviceIndex(file.Device) });
        // The size is the index this file is about to get, so this must come before addFile().
        if (file.Link)
            out.Links.push_back(static_cast<std::uint32_t>(out.Files.size()));
        out.addFile(
            out.Names.add(name(file.Name)), static_cast<std::uint16_t>(file.PatternMask), file.Size, file.Inode);
        if (m_wantTimes)
            out.Times.push_back(file.ModifiedNs);
    }
    std::vector<std::uint32_t> subdirs;
    subdirs.reserve(m_subdirs.size());
    for (const std::uint32_t sub : m_subdirs)
        subdirs.push_back(out.Names.add(name(sub)));
    return subdirs;
}

// Sets bit i for pattern i: a name that matches patterns 0 and 2 gives 1 + 4 = 5. With at most 16
// patterns the mask fits the 16 bits appendTo() stores.
std::uint32_t DirectoryLister::match(const char* itemName) const
{
    std::uint32_t mask = 0;
    for (std::size_t i = 0; i < m_patterns.size(); ++i)
        if (m_patterns[i].matches(itemName))
            mask |= 1u << i;
    return mask;
}

// Returns an offset, not a pointer, because m_names may move as it grows. With "a.jpg" kept first
// at 0, the next name starts at 6, after the NUL that name() relies on to find the end.
std::uint32_t DirectoryLister::keep(const char* itemName)
{
    const auto offset = static_cast<std::uint32_t>(m_names.size());
    m_names += itemName;
    m_names += '\0';
    return offset;
}

void DirectoryLister::classify(int dirFd, const char* itemName, unsigned char type, std::uint64_t inode)
{
    struct stat info { };
    bool known = false; // info holds the entry's own status
    // Some file systems do not report the type, so it is asked for here, without following a link.
    if (type == DT_UNKNOWN) {
        if (fstatat(dirFd, itemName, &info, AT_SYMLINK_NOFOLLOW) != 0)
            return;
        known = true;
        type = S_ISDIR(info.st_mode) ? DT_DIR
            : S_ISREG(info.st_mode)  ? DT_REG
            : S_ISLNK(info.st_mode)  ? DT_LNK
                                     : DT_FIFO;
    }
    if (type == DT_DIR) {
        // Hidden directories are never entered.
        if (m_recursive && itemName[0] != '.')
            m_subdirs.push_back(keep(itemName));
        return;
    }
    if (type != DT_REG && type != DT_LNK)
        return;
    // Matching comes before the lookup below, so names nobody wants cost no further call.
    const std::uint32_t mask = match(itemName);
    if (mask == 0)
        return;
    if (type == DT_REG && !known && !m_wantSizes && !m_wantTimes) {
        // The listing already says what is needed: no lookup.
        m_files.push_back(File { keep(itemName), mask, -1, m_device, inode, 0, false });
        return;
    }
    // A regular file already looked up above is not asked about again; a link always is, since its
    // own status must give way to its target's.
    if (type == DT_LNK || !known) {
        // A link counts as the file it leads to; links to directories and dangling links are
        // skipped, which also keeps the walk free of cycles.
        if (fstatat(dirFd, itemName, &info, type == DT_LNK ? 0 : AT_SYMLINK_NOFOLLOW) != 0)
            return;
    }
    if (!S_ISREG(info.st_mode))
        return;
    // For a link, size, identity and time are the target's. The time is in nanoseconds: 2 s and 5
    // ns become 2000000005.
    m_files.push_back(File { keep(itemName), mask, static_cast<std::int64_t>(info.st_size),
        static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino),
        static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec, type == DT_LNK });
}

} // namespace lumigal
