// SPDX-License-Identifier: MIT
#pragma once

#include "common/AtomicFileWriter.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace lumigal {

/// Called with the name of each page of a site before its file is created, so that the page is
/// listed as the run's whatever becomes of the run (see SitePageList::record). May throw, and
/// the page is then not written.
using PageRecorder = std::function<void(const std::string& page)>;

/// How the lines of a page end.
enum class LineEnd {
    CrLf, ///< the classic pages
    Lf, ///< the modern pages
};

/// One page file being written. Lines end in CR LF or LF; pieces continue the current line. The
/// bytes go to a temporary file beside the target, which replaces the target only on commit,
/// so a failed run never leaves a half-written page under a page name. Every write is checked;
/// a failure throws IoError naming the page.
class PageOutput {
public:
    /// Creates the temporary file for target: absolute, or relative to base when given (which
    /// must stay open), else to the current directory (see AtomicFileWriter).
    explicit PageOutput(std::string target, LineEnd lineEnd = LineEnd::CrLf,
        const AtomicFileRules& rules = PageFileRules, const FolderHandle* base = nullptr);
    /// Creates the temporary file for the file name in folder (which must stay open), never
    /// through a link, as pages are put in place.
    PageOutput(const FolderHandle& folder, std::string name, LineEnd lineEnd);
    ~PageOutput() = default; ///< removes the temporary file unless committed
    PageOutput(const PageOutput&) = delete;
    PageOutput& operator=(const PageOutput&) = delete;

    /// bytes, then the line end.
    void line(std::string_view bytes)
    {
        write(bytes);
        write(m_lineEnd);
    }
    /// bytes, continued by the next write.
    void piece(std::string_view bytes) { write(bytes); }
    /// Flushes, closes and puts the temporary file in place of the target.
    void commit();

private:
    // A page is written in many small pieces, one image's cell at a time: each is copied into
    // the buffer here, in line, and the system sees whole blocks.
    static constexpr std::size_t Capacity = std::size_t { 1 } << 16;

    void write(std::string_view bytes)
    {
        if (bytes.size() > Capacity - m_used) {
            writeBeyond(bytes);
            return;
        }
        std::char_traits<char>::copy(m_buffer.get() + m_used, bytes.data(), bytes.size());
        m_used += bytes.size();
    }
    void writeBeyond(std::string_view bytes);
    void flush();

    AtomicFileWriter m_file;
    std::string_view m_lineEnd;
    std::unique_ptr<char[]> m_buffer;
    std::size_t m_used = 0;
};

} // namespace lumigal
