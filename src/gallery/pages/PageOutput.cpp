// SPDX-License-Identifier: MIT
#include "gallery/pages/PageOutput.h"

namespace lumigal {

// Collects the pieces of a page in a fixed buffer and passes them to the temporary file in blocks,
// until commit puts that file in place.
PageOutput::PageOutput(std::string target, LineEnd lineEnd, const AtomicFileRules& rules, const FolderHandle* base)
    : m_file(std::move(target), rules, {}, base)
    , m_lineEnd(lineEnd == LineEnd::CrLf ? "\r\n" : "\n")
    , m_buffer(std::make_unique_for_overwrite<char[]>(Capacity))
{
}

PageOutput::PageOutput(const FolderHandle& folder, std::string name, LineEnd lineEnd)
    : m_file(folder, std::move(name), PageFileRules)
    , m_lineEnd(lineEnd == LineEnd::CrLf ? "\r\n" : "\n")
    , m_buffer(std::make_unique_for_overwrite<char[]>(Capacity))
{
}

void PageOutput::writeBeyond(std::string_view bytes)
{
    // The buffered bytes precede these in the page, so they go out first, even when a large piece
    // then bypasses the buffer.
    flush();
    if (bytes.size() >= Capacity) {
        m_file.write(bytes);
        return;
    }
    std::char_traits<char>::copy(m_buffer.get(), bytes.data(), bytes.size());
    m_used = bytes.size();
}

void PageOutput::flush()
{
    if (m_used == 0)
        return;
    m_file.write(std::string_view(m_buffer.get(), m_used));
    m_used = 0;
}

void PageOutput::commit()
{
    // The end of the page may still be in the buffer.
    flush();
    m_file.commit();
}

} // namespace lumigal
