// SPDX-License-Identifier: MIT
// Small files that would keep the imaging library busy for minutes end within seconds: a run
// refuses the loaders not made for outside input, and a cancel ends a decode under way. Each is
// measured in a process of its own, under a limit of processor time it would exceed otherwise.
#include "BombImages.h"
#include "ScratchDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace lumigal {
namespace {

using test::ScratchDir;

// An SVG of a few hundred bytes whose rendering, even at thumbnail size, takes minutes: a
// million uses of a rectangle drawn with a noise filter.
void writeSlowSvg(const std::string& path, int, int)
{
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
                      "width=\"2000\" height=\"2000\"><defs><filter id=\"f\"><feTurbulence baseFrequency=\"0.05\" "
                      "numOctaves=\"10\"/></filter><rect id=\"l0\" width=\"2000\" height=\"2000\" filter=\"url(#f)\"/>";
    for (int level = 1; level <= 6; ++level) {
        svg += "<g id=\"l" + std::to_string(level) + "\">";
        for (int use = 0; use < 10; ++use)
            svg += "<use xlink:href=\"#l" + std::to_string(level - 1) + "\"/>";
        svg += "</g>";
    }
    test::bombs::writeBytes(path, svg + "</defs><use xlink:href=\"#l6\"/></svg>");
}

struct HostileCase {
    const char* Name;
    const char* File;
    void (*Write)(const std::string& path, int width, int height);
    int Width;
    int Height;
    std::vector<std::string> ProbeOptions;
    bool Cancelled; ///< the probe reports the cancel, else the image as unreadable
    friend void PrintTo(const HostileCase& row, std::ostream* out) { *out << row.Name; }
};

// Twenty billion pixels decoded strip by strip take the better part of a minute on a fast
// machine; the cancel comes once the decode has begun.
const HostileCase HostileCases[] = {
    { "AnSvgNamedJpgIsNeverRendered", "photo.jpg", writeSlowSvg, 0, 0, {}, false },
    { "ACancelEndsALongDecode", "long.png", test::writeLongPng, 200000, 100000,
        { "--no-pixel-limit", "--cancel-once-decoding" }, true },
};

class ImagingHostileTest : public testing::TestWithParam<HostileCase> { };

TEST_P(ImagingHostileTest, EndsWellWithinItsTime)
{
    const HostileCase& row = GetParam();
    const ScratchDir dir;
    const std::string image = dir.path(row.File);
    row.Write(image, row.Width, row.Height);
    std::vector<std::string> args { LUMIGAL_TEST_THUMBNAIL_PROBE };
    args.insert(args.end(), row.ProbeOptions.begin(), row.ProbeOptions.end());
    args.push_back(dir.path("thumbs"));
    args.push_back(image);
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    const std::string output = dir.path("probe.txt");

    // Processor time, not the clock: a busy machine stretches neither.
    constexpr rlim_t Seconds = 10;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const rlimit limit { Seconds, Seconds + 5 };
        const int out = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (out < 0 || ::dup2(out, 1) < 0 || ::setrlimit(RLIMIT_CPU, &limit) != 0)
            _exit(127);
        ::execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    struct rusage usage { };
    ASSERT_EQ(::wait4(child, &status, 0, &usage), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "status " << status << " after " << usage.ru_utime.tv_sec + usage.ru_stime.tv_sec << " s of processor time";
    EXPECT_EQ(ScratchDir::readFile(output), row.Cancelled ? std::string("cancelled\n") : image + "\n");
    EXPECT_EQ(dir.list("thumbs"), std::vector<std::string> {});
}

INSTANTIATE_TEST_SUITE_P(Files, ImagingHostileTest, testing::ValuesIn(HostileCases),
    [](const testing::TestParamInfo<HostileCase>& paramInfo) { return std::string(paramInfo.param.Name); });

} // namespace
} // namespace lumigal
