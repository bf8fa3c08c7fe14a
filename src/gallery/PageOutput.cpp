// SPDX-License-Identifier: MIT
#include "gallery/PageOutput.h"

namespace lumigal {

namespace {
// Pages are written in many small pieces: the system sees them in blocks of this size.
constexpr std::size_t FlushThreshold = 1 << 16;
} // namespace

PageOutput::PageOutput(std::string target, LineEnd lineEnd, const AtomicFileRules& rules, const FolderHandle* base)
    : m_file(std::move(target), rules, {}, base)
    , m_lineEnd(lineEnd == LineEnd::CrLf ? "\r\n" : "\n")
{
    // The buffer holds fewer than 65536 bytes between calls, so a piece of up to 65536 fits
    // without a reallocation.
    m_buffer.reserve(FlushThreshold * 2);
}

PageOutput::PageOutput(const FolderHandle& folder, std::string name, LineEnd lineEnd)
    : m_file(folder, std::move(name), PageFileRules)
    , m_lineEnd(lineEnd == LineEnd::CrLf ? "\r\n" : "\n")
{
    m_buffer.reserve(FlushThreshold * 2);
}

void PageOutput::line(std::string_view bytes)
{
    write(bytes);
    write(m_lineEnd);
}

void PageOutput::piece(std::string_view bytes)
{
    write(bytes);
}

void PageOutput::write(std::string_view bytes)
{
    m_buffer.append(bytes);
    // Tested after the append, so a piece is never split: 65530 bytes and 10 more go out as one
    // block of 65540.
    if (m_buffer.size() >= FlushThreshold)
        flush();
}

void PageOutput::flush()
{
    m_file.write(m_buffer);
    m_buffer.clear();
}

void PageOutput::commit()
{
    // Bytes still below the threshold exist only in m_buffer; without this flush the committed
    // file would lack its end.
    flush();
    m_file.commit();
}

} // namespace lumigal
