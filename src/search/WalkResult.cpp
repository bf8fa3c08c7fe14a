// SPDX-License-Identifier: MIT
#include "search/WalkResult.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <stdexcept>

namespace lumigal {

// Keeps what a directory walk found in compact tables linked by index, and turns those indexes
// back into paths, sizes and devices. Names go into fixed-size blocks, and a name's id encodes its
// block and offset. Directories point to their parents and record their first file, so a file's
// directory is searched for rather than stored. Large sizes, differing devices and links sit in
// side lists sorted by file index. Serials start at 1, so the path cache's initial 0 matches no
// result.
std::uint64_t newWalkSerial()
{
    static std::atomic<std::uint64_t> last { 0 };
    return ++last;
}

// The id is block number times BlockSize plus offset: a name at offset 100 of the third block gets
// 2 * 32768 + 100 = 65636, which get() divides back into 2 and 100.
std::uint32_t NameStore::add(std::string_view name)
{
    const std::size_t needed = name.size() + 1;
    if (needed > BlockSize)
        throw std::length_error("name longer than a name block");
    // A name never spans two blocks. m_used starts at BlockSize, so the first name of an empty
    // store also allocates here. The block limit keeps every id within 32 bits.
    if (m_used + needed > BlockSize) {
        if (m_blocks.size() >= UINT32_MAX / BlockSize)
            throw std::length_error("too many names");
        m_blocks.push_back(std::make_unique_for_overwrite<char[]>(BlockSize));
        m_used = 0;
    }
    char* at = m_blocks.back().get() + m_used;
    std::memcpy(at, name.data(), name.size());
    at[name.size()] = '\0';
    const auto id = static_cast<std::uint32_t>((m_blocks.size() - 1) * BlockSize + m_used);
    m_used += static_cast<std::uint32_t>(needed);
    return id;
}

std::uint32_t NameStore::adopt(NameStore&& other)
{
    if (m_blocks.size() + other.m_blocks.size() > UINT32_MAX / BlockSize)
        throw std::length_error("too many names");
    const auto offset = static_cast<std::uint32_t>(m_blocks.size() * BlockSize);
    if (other.m_blocks.empty())
        return offset;
    for (std::unique_ptr<char[]>& block : other.m_blocks)
        m_blocks.push_back(std::move(block));
    // New names continue in the last adopted block; the free tail of the store's own former last
    // block stays unused.
    m_used = other.m_used;
    // The moved-from vector still holds null blocks; resetting it makes a later add to other
    // allocate afresh.
    other = NameStore();
    return offset;
}

std::uint32_t WalkResult::deviceIndex(std::uint64_t device)
{
    // A walk rarely meets more than one or two file systems.
    for (std::size_t i = Devices.size(); i-- > 0;)
        if (Devices[i] == device)
            return static_cast<std::uint32_t>(i);
    Devices.push_back(device);
    return static_cast<std::uint32_t>(Devices.size() - 1);
}

void WalkResult::appendDirPath(std::uint32_t dir, std::string& out) const
{
    // Measured first, then filled from the end: no allocation but out's own.
    std::size_t length = 0;
    for (std::uint32_t d = dir; d != 0; d = Dirs[d].Parent)
        length += std::strlen(Names.get(Dirs[d].Name)) + 1;
    // The start directory adds nothing; without this return, length - 1 below would wrap.
    if (length == 0)
        return;
    const std::size_t begin = out.size();
    out.resize(begin + length - 1);
    std::size_t end = out.size();
    // Parents are met innermost first, so names are written backwards: for "a/bc", "bc" lands at
    // offset 2, the slash at 1 and "a" at 0.
    for (std::uint32_t d = dir; d != 0; d = Dirs[d].Parent) {
        const std::string_view name = Names.view(Dirs[d].Name);
        end -= name.size();
        out.replace(end, name.size(), name);
        if (end > begin)
            out[--end] = '/';
    }
}

void WalkResult::appendFilePath(std::uint32_t file, std::string& out) const
{
    // Pages ask for the files of one folder after another: the folder's path is kept from the
    // last file this thread asked for. Directories never change once listed.
    thread_local std::uint64_t lastSerial = 0;
    thread_local std::uint32_t lastDir = 0;
    thread_local std::string lastPath;
    const std::uint32_t dir = dirOf(file);
    if (lastSerial != Serial || lastDir != dir) {
        lastPath.clear();
        appendDirPath(dir, lastPath);
        lastSerial = Serial;
        lastDir = dir;
    }
    out += lastPath;
    if (!lastPath.empty())
        out += '/';
    out += Names.view(Files[file].Name);
}

std::uint32_t WalkResult::dirOf(std::uint32_t file) const
{
    // The directory of the file asked for last on this thread, usually this one's or the one
    // before it; else a binary search.
    thread_local const WalkResult* lastResult = nullptr;
    thread_local std::uint32_t lastDir = 0;
    // A directory without files shares its FirstFile with the next one, so its range is empty and
    // it holds nothing. This check also makes a stale lastDir harmless.
    const auto holds = [&](std::uint32_t d) {
        return Dirs[d].FirstFile <= file && (d + 1 == Dirs.size() || file < Dirs[d + 1].FirstFile);
    };
    if (lastResult == this && lastDir < Dirs.size()) {
        if (holds(lastDir))
            return lastDir;
        // The next files are most often in the next directory that holds any.
        for (std::uint32_t d = lastDir + 1; d < Dirs.size() && d <= lastDir + 4; ++d)
            if (holds(d))
                return lastDir = d;
    }
    // Takes the last directory starting at or before file: with FirstFile 0, 3, 3, 5, file 3 gives
    // directory 2, passing over the empty directory 1.
    const auto after = std::upper_bound(
        Dirs.begin(), Dirs.end(), file, [](std::uint32_t f, const WalkDir& dir) { return f < dir.FirstFile; });
    lastResult = this;
    lastDir = static_cast<std::uint32_t>(after - Dirs.begin()) - 1;
    return lastDir;
}

std::int64_t WalkResult::sizeOf(std::uint32_t file) const
{
    const std::uint64_t field = Files[file].sizeField();
    if (field == WalkFile::UnknownSize)
        return -1;
    if (field != WalkFile::LargeSize)
        return static_cast<std::int64_t>(field);
    // The field holds just a marker here; the real size is in LargeSizes, whose ascending order
    // the search relies on.
    const auto large = std::lower_bound(
        LargeSizes.begin(), LargeSizes.end(), file, [](const WalkLargeSize& l, std::uint32_t f) { return l.File < f; });
    return large != LargeSizes.end() && large->File == file ? large->Size : -1;
}

bool WalkResult::isLink(std::uint32_t file) const
{
    return std::binary_search(Links.begin(), Links.end(), file);
}

void WalkResult::addFile(std::uint32_t name, std::uint16_t patternMask, std::int64_t size, std::uint64_t inode)
{
    WalkFile file;
    file.Name = name;
    file.PatternMask = patternMask;
    file.setInode(inode);
    if (size < 0) {
        file.setSizeField(WalkFile::UnknownSize);
    } else if (static_cast<std::uint64_t>(size) >= WalkFile::LargeSize) {
        // Must run before the file is pushed, while Files.size() is still its index. A size equal
        // to a marker value goes here too, so it can't be misread.
        LargeSizes.push_back(WalkLargeSize { static_cast<std::uint32_t>(Files.size()), size });
        file.setSizeField(WalkFile::LargeSize);
    } else {
        file.setSizeField(static_cast<std::uint64_t>(size));
    }
    Files.push_back(file);
}

std::uint64_t WalkResult::deviceOf(std::uint32_t file) const
{
    // A walk that met one file system only has nothing to look up.
    if (Devices.size() == 1)
        return Devices.front();
    // A listed exception overrides the device of the file's directory.
    const auto exception = std::lower_bound(DeviceExceptions.begin(), DeviceExceptions.end(), file,
        [](const WalkDeviceException& e, std::uint32_t f) { return e.File < f; });
    if (exception != DeviceExceptions.end() && exception->File == file)
        return Devices[exception->Device];
    return Devices[Dirs[dirOf(file)].Device];
}

} // namespace lumigal
