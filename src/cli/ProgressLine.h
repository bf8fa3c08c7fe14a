// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string_view>

namespace lumigal::cli {

/// "Writing images: W of T" on one line of a terminal, redrawn in place. It appears only once
/// a run has taken longer than a second, so short runs stay silent, and at most ten times a
/// second, so it costs nothing measurable.
class ProgressLine {
public:
    using Clock = std::chrono::steady_clock;

    /// enabled is false when the stream is no terminal; then nothing is ever written.
    ProgressLine(std::ostream& terminal, bool enabled, std::function<Clock::time_point()> now = &Clock::now);
    ~ProgressLine();
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    /// label names the step: the pages' images, or the thumbnails made before them.
    void update(std::int64_t written, std::int64_t total, std::string_view label = "Writing images");
    /// Removes the line, e.g. before other output or at the end of the run.
    void clear();

private:
    std::ostream& m_terminal;
    bool m_enabled;
    std::function<Clock::time_point()> m_now;
    Clock::time_point m_start;
    Clock::time_point m_lastDrawn;
    bool m_drawn = false;
    std::size_t m_shownWidth = 0;
};

} // namespace lumigal::cli
