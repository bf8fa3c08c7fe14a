// SPDX-License-Identifier: MIT
#include "cli/ProgressLine.h"

#include <gtest/gtest.h>

#include <sstream>

namespace lumigal::cli {
namespace {

using namespace std::chrono_literals;

// Tests ProgressLine against a string stream and a clock moved by hand, so no test has to sleep. A
// test sets m_elapsed and then calls update or clear; the function from Clock() reads the member
// afresh at each call. The stream then holds the exact bytes written.
class ProgressLineTest : public ::testing::Test {
protected:
    std::function<ProgressLine::Clock::time_point()> Clock()
    {
        return [this] { return ProgressLine::Clock::time_point(m_elapsed); };
    }

    std::ostringstream m_terminal;
    std::chrono::milliseconds m_elapsed { 0 };
};

TEST_F(ProgressLineTest, StaysSilentDuringTheFirstSecond)
{
    ProgressLine progress(m_terminal, true, Clock());
    m_elapsed = 999ms;
    progress.update(5, 10);
    progress.clear();
    EXPECT_EQ(m_terminal.str(), "");
}

TEST_F(ProgressLineTest, ShowsImagesWrittenOfTheTotalInPlaceAndClearsTheLine)
{
    {
        ProgressLine progress(m_terminal, true, Clock());
        m_elapsed = 1500ms;
        progress.update(95, 100);
        m_elapsed = 1550ms;
        progress.update(96, 100); // too soon to redraw
        progress.update(100, 100); // the last one always shows
    }
    const std::string line = "Writing images: 95 of 100";
    // The blanks must cover the longest line drawn: "95 of 100" makes 25 characters in all and
    // "100 of 100" makes 26, hence size() + 1.
    EXPECT_EQ(
        m_terminal.str(), "\r" + line + "\rWriting images: 100 of 100\r" + std::string(line.size() + 1, ' ') + "\r");
}

TEST_F(ProgressLineTest, WritesNothingWhenNotOnATerminal)
{
    ProgressLine progress(m_terminal, false, Clock());
    m_elapsed = 5s;
    progress.update(1, 2);
    progress.clear();
    EXPECT_EQ(m_terminal.str(), "");
}

} // namespace
} // namespace lumigal::cli
