// SPDX-License-Identifier: MIT
#include "search/WalkResult.h"

#include <cstring>
#include <stdexcept>

namespace lumigal {

std::uint32_t NameStore::add(std::string_view name)
{
    const std::size_t needed = name.size() + 1;
    if (needed > BlockSize)
        throw std::length_error("name longer than a name block");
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
    if (length == 0)
        return;
    const std::size_t begin = out.size();
    out.resize(begin + length - 1);
    std::size_t end = out.size();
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
    const WalkFile& record = Files[file];
    const std::size_t before = out.size();
    appendDirPath(record.Dir, out);
    if (out.size() != before)
        out += '/';
    out += Names.view(record.Name);
}

} // namespace lumigal
