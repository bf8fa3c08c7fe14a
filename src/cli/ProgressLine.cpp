// SPDX-License-Identifier: MIT
#include "cli/ProgressLine.h"

#include <algorithm>
#include <string>
#include <utility>

namespace lumigal::cli {

namespace {
// Keeps a progress line on a terminal current by returning to its start and writing over it. The
// constructor notes the start time; update stays silent until Delay has passed and then skips
// calls that come within RedrawInterval of the last drawing, except the one that reaches the
// total. clear blanks the line, and m_shownWidth tells it how much to blank, 0 meaning that
// nothing is shown.
constexpr auto Delay = std::chrono::seconds(1);
constexpr auto RedrawInterval = std::chrono::milliseconds(100);
} // namespace

ProgressLine::ProgressLine(std::ostream& terminal, bool enabled, std::function<Clock::time_point()> now)
    : m_terminal(terminal)
    , m_enabled(enabled)
    , m_now(std::move(now))
    , m_start(m_enabled ? m_now() : Clock::time_point())
{
}

ProgressLine::~ProgressLine()
{
    // Writes to the stream if a line is still shown, so the stream must outlive this object.
    clear();
}

void ProgressLine::update(std::int64_t written, std::int64_t total, std::string_view label)
{
    if (!m_enabled)
        return;
    const Clock::time_point now = m_now();
    if (now - m_start < Delay)
        return;
    // Also after clear(): a run of many small pages must not redraw the line for each one.
    if (m_drawn && now - m_lastDrawn < RedrawInterval && written != total)
        return;
    m_drawn = true;
    m_lastDrawn = now;
    const std::string text = std::string(label) + ": " + std::to_string(written) + " of " + std::to_string(total);
    m_terminal << '\r' << text;
    // Blanks cover what a longer earlier text left behind: 25 characters after 30 need five of
    // them.
    if (text.size() < m_shownWidth)
        m_terminal << std::string(m_shownWidth - text.size(), ' ');
    m_terminal << std::flush;
    m_shownWidth = std::max(m_shownWidth, text.size());
}

void ProgressLine::clear()
{
    if (m_shownWidth == 0)
        return;
    m_terminal << '\r' << std::string(m_shownWidth, ' ') << '\r' << std::flush;
    m_shownWidth = 0;
}

} // namespace lumigal::cli
