// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lumigal {

/// Names packed one after another, each ending in a NUL, in blocks that never move: a large
/// walk grows without copying what it already holds.
class NameStore {
public:
    /// Stores name and returns its id. Throws std::length_error when the store is full.
    std::uint32_t add(std::string_view name);
    /// The name stored under id; valid as long as the store.
    const char* get(std::uint32_t id) const { return m_blocks[id / BlockSize].get() + id % BlockSize; }
    std::string_view view(std::uint32_t id) const { return get(id); }
    /// Takes the blocks of other over, after its own: a name of other then has its id plus the
    /// offset returned. Throws std::length_error when the store would be full.
    std::uint32_t adopt(NameStore&& other);

private:
    /// Small enough that a walk shared between threads, one store per subtree, wastes little at
    /// the ends of its stores; blocks of one size reuse each other's memory once freed.
    static constexpr std::uint32_t BlockSize = 1u << 15;
    std::vector<std::unique_ptr<char[]>> m_blocks;
    std::uint32_t m_used = BlockSize; ///< in the last block
};

/// A directory of a walk.
struct WalkDir {
    std::uint32_t Parent = 0; ///< index into WalkResult::Dirs; the start directory is its own parent
    std::uint32_t Name = 0; ///< id in WalkResult::Names; "" for the start directory
    /// Index of its first file in WalkResult::Files: a directory's files follow one another,
    /// and directories come in the order their files do, so a file's directory is found from it.
    std::uint32_t FirstFile = 0;
    std::uint32_t Device = 0; ///< index into WalkResult::Devices
    bool HoldsText = false; ///< holds a caption file; noted only when asked (WalkRequest::NoteTextFiles)
};

/// A file that matched at least one pattern: 20 bytes, its name kept apart. What a walk of a
/// million files holds is mostly these, so they are packed: the size in 48 bits (a larger one
/// is kept in WalkResult::LargeSizes), the inode in two halves.
struct WalkFile {
    /// Size values with a meaning of their own.
    static constexpr std::uint64_t UnknownSize = (std::uint64_t { 1 } << 48) - 1;
    static constexpr std::uint64_t LargeSize = UnknownSize - 1;

    std::uint32_t Name = 0; ///< id in WalkResult::Names
    std::uint16_t PatternMask = 0; ///< bit i set: matches pattern i (at most 16 a walk)
    std::uint16_t SizeHigh = 0xFFFF;
    std::uint32_t SizeLow = 0xFFFFFFFF;
    std::uint32_t InodeLow = 0;
    std::uint32_t InodeHigh = 0;

    /// The size field: a size below LargeSize, UnknownSize or LargeSize.
    std::uint64_t sizeField() const { return (std::uint64_t { SizeHigh } << 32) | SizeLow; }
    void setSizeField(std::uint64_t field)
    {
        SizeHigh = static_cast<std::uint16_t>(field >> 32);
        SizeLow = static_cast<std::uint32_t>(field);
    }
    std::uint64_t inode() const { return (std::uint64_t { InodeHigh } << 32) | InodeLow; }
    void setInode(std::uint64_t inode)
    {
        InodeHigh = static_cast<std::uint32_t>(inode >> 32);
        InodeLow = static_cast<std::uint32_t>(inode);
    }
};

/// A file whose size does not fit WalkFile's field.
struct WalkLargeSize {
    std::uint32_t File = 0; ///< index into WalkResult::Files
    std::int64_t Size = 0;
};

/// A file on another device than its directory's (a link to another file system).
struct WalkDeviceException {
    std::uint32_t File = 0; ///< index into WalkResult::Files
    std::uint32_t Device = 0; ///< index into WalkResult::Devices
};

/// A number no other walk result has had in this process.
std::uint64_t newWalkSerial();

/// One listing of a tree: its directories in pre-order, and the matching files of each
/// directory in listing order, grouped by directory in that same pre-order.
struct WalkResult {
    std::deque<WalkDir> Dirs;
    std::deque<WalkFile> Files;
    /// When the walk was asked for them: each file's modification time in nanoseconds since
    /// the epoch, one for each of Files; empty otherwise, so that other walks pay nothing.
    std::deque<std::int64_t> Times;
    NameStore Names;
    std::vector<std::uint64_t> Devices;
    std::vector<WalkDeviceException> DeviceExceptions; ///< by file, ascending
    std::vector<WalkLargeSize> LargeSizes; ///< by file, ascending
    /// The files found through a symbolic link at their name, by file, ascending: few or none.
    std::vector<std::uint32_t> Links;
    /// Tells this result from every other, also one made at the same address later: what a
    /// thread keeps of one result's paths is never taken for another's.
    std::uint64_t Serial = newWalkSerial();

    /// Index of device in Devices, added when new.
    std::uint32_t deviceIndex(std::uint64_t device);

    /// Appends the path of directory dir below the start ("" for the start itself, no
    /// trailing separator) to out.
    void appendDirPath(std::uint32_t dir, std::string& out) const;
    /// Appends the path of file number file below the start to out.
    void appendFilePath(std::uint32_t file, std::string& out) const;

    /// Index in Dirs of the directory that holds file number file. Fast for files asked for in
    /// order, as pages are written; safe from several threads.
    std::uint32_t dirOf(std::uint32_t file) const;
    /// The device that file number file lies on.
    std::uint64_t deviceOf(std::uint32_t file) const;
    /// The size of file number file; -1 when it was not looked up.
    std::int64_t sizeOf(std::uint32_t file) const;
    /// True when file number file was found through a symbolic link at its name.
    bool isLink(std::uint32_t file) const;
    /// Appends a file of directory dir's listing (the last directory listed).
    void addFile(std::uint32_t name, std::uint16_t patternMask, std::int64_t size, std::uint64_t inode);
};

} // namespace lumigal
