// SPDX-License-Identifier: MIT
// Names and paths reach the terminal with their control characters escaped, so that a file
// name cannot move the cursor, retitle the window or hide a line.
#include "cli/Cli.h"
#include "cli/ShownText.h"

#include "CliFixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace lumigal::cli {
namespace {

// Checks the escaping of control characters on two levels. The first table passes texts straight
// to shownText and compares the result. The second runs the whole command line on folders, page
// names and options that contain such characters, and compares the exit code and both outputs in
// full. For those runs a case first builds its files in the scratch folder, then its arguments and
// expected texts get the real paths filled in, because the scratch path is known only at run time.
struct ShownCase {
    const char* Name;
    std::string Text;
    std::string Shown;
};

void PrintTo(const ShownCase& c, std::ostream* os)
{
    *os << c.Name;
}

class ShownTextTest : public ::testing::TestWithParam<ShownCase> { };

TEST_P(ShownTextTest, EscapesOnlyControlCharacters)
{
    EXPECT_EQ(shownText(GetParam().Text), GetParam().Shown);
}

// A control character becomes the visible text of its bytes: the single byte 1b turns into the
// four characters \x1b. A C1 control in UTF-8 is two bytes and gives two escapes, so C2 9B becomes
// \xc2\x9b. The euro sign also contains a byte between 80 and 9f, yet it stays, so valid UTF-8 has
// to be judged by character and not by byte. A lone 9B is escaped, while a lone A0 lies just past
// that range and stays. The text with a zero byte needs its length, 6, as it would otherwise end
// at once.
INSTANTIATE_TEST_SUITE_P(Texts, ShownTextTest,
    ::testing::Values(ShownCase { "PlainTextUnchanged", "/home/ann/a b.jpg", "/home/ann/a b.jpg" },
        ShownCase { "BackslashAndNonAsciiUnchanged", "Z\xC3\xBCrich\\\xE2\x82\xAC\xC2\xA0.jpg",
            "Z\xC3\xBCrich\\\xE2\x82\xAC\xC2\xA0.jpg" },
        ShownCase { "LatinOneByteUnchanged", "caf\xE9.jpg", "caf\xE9.jpg" },
        ShownCase { "TitleSequence", "a\x1b]0;owned\x07.jpg", "a\\x1b]0;owned\\x07.jpg" },
        ShownCase { "EveryC0ControlAndDelete", std::string("\0\t\n\r\x1f\x7f", 6), "\\x00\\x09\\x0a\\x0d\\x1f\\x7f" },
        ShownCase { "C1ControlsAsTheirUtf8Bytes", "\xC2\x80\xC2\x9B\xC2\x9F", "\\xc2\\x80\\xc2\\x9b\\xc2\\x9f" },
        ShownCase { "LoneC1BytesThatAreNotUtf8", "\x9B\x80\xA0", "\\x9b\\x80\xA0" }),
    [](const auto& paramInfo) { return paramInfo.param.Name; });

// "$S" stands for the scratch copy of the sample folder, "$D" for the scratch root.
std::string expand(std::string text, const std::string& samples, const std::string& root)
{
    // The search goes on behind the inserted value, so a marker inside that value is not expanded
    // again and the loop comes to an end. For a root of /tmp/x, "$D/bad" becomes "/tmp/x/bad".
    for (const auto& [marker, value] :
        { std::pair { std::string("$S"), samples }, std::pair { std::string("$D"), root } })
        for (auto at = text.find(marker); at != std::string::npos; at = text.find(marker, at + value.size()))
            text.replace(at, marker.size(), value);
    return text;
}

struct PrintedCase {
    const char* Name;
    // Builds the files the case needs before the run; empty when the samples are enough.
    std::function<void(const lumigal::test::ScratchDir&)> Make;
    std::vector<std::string> Args;
    int Code;
    // Both expected texts may contain the markers of expand.
    std::string Out;
    std::string Err;
};

void PrintTo(const PrintedCase& c, std::ostream* os)
{
    *os << c.Name;
}

class CliShownNamesTest : public CliFixture, public ::testing::TestWithParam<PrintedCase> { };

TEST_P(CliShownNamesTest, PrintsControlCharactersEscaped)
{
    const PrintedCase& c = GetParam();
    // Calling an empty std::function would throw, so cases without files of their own skip this
    // step.
    if (c.Make)
        c.Make(m_dir);
    std::vector<std::string> args = c.Args;
    // The markers are replaced in a copy, as the parameter itself is constant.
    for (std::string& arg : args)
        arg = expand(arg, m_samples, m_dir.root());
    const CliResult result = run(args);
    EXPECT_EQ(result.Code, c.Code);
    EXPECT_EQ(result.Out, expand(c.Out, m_samples, m_dir.root()));
    EXPECT_EQ(result.Err, expand(c.Err, m_samples, m_dir.root()));
}

// These two are std::string because the cases join them to a literal with +, which does not work
// between two literals.
const std::string TryHelp = "Try 'lumigal-cli --help' for more information.\n";
const std::string NoImages = "lumigal-cli: In this directory no images exists\n";

// The cases cover the places where a name can reach the terminal: page names, warnings, errors and
// a rejected option. In the first, 3 images at 2 to a page give two pages, and the _1 goes before
// the extension, after the escaped part. The GIF claims 2,000,000 pixels against a limit of
// 1,000,000, so it is refused by its stated size. The value "4" followed by an escape sequence is
// no number as a whole, so the leading 4 is not used and the default 1 applies.
INSTANTIATE_TEST_SUITE_P(Cases, CliShownNamesTest,
    ::testing::Values(PrintedCase { "PageNamesAfterTheCount", {}, { "-n", "2", "-o", "p\x1b[2J.html", "$S" }, 0,
                          "Count: 3\np\\x1b[2J.html\np\\x1b[2J_1.html\n", "" },
        PrintedCase {
            "APageNameWithAC1Control", {}, { "-o", "p\xC2\x9B.html", "$S" }, 0, "Count: 3\np\\xc2\\x9b.html\n", "" },
        PrintedCase { "APageNameWithoutControlsAsBefore", {}, { "-o", "caf\xC3\xA9 \\ x.html", "$S" }, 0,
            "Count: 3\ncaf\xC3\xA9 \\ x.html\n", "" },
        PrintedCase { "AnImageThatCannotBeRead",
            [](const lumigal::test::ScratchDir& dir) { dir.writeFile("bad/t\x1b]0;owned\x07.jpg", "no image"); },
            { "--thumbnails", "$D/bad" }, 0, "Count: 1\nimages.html\n",
            "lumigal-cli: warning: cannot read the image \"$D/bad/t\\x1b]0;owned\\x07.jpg\"; its cell shows the image "
            "without a thumbnail\n" },
        PrintedCase { "AnImageThatLinksOutside",
            [](const lumigal::test::ScratchDir& dir) {
                dir.writeFile("secret/s.jpg", "no image");
                dir.makeDir("pub");
                // The link name mixes C0 controls, a carriage return and a C1 control, and its
                // target lies beside "pub", outside the image directory.
                dir.makeSymlink(dir.path("secret/s.jpg"), "pub/l\x1b]0;owned\x07\r\xC2\x9B.jpg");
            },
            { "--thumbnails", "$D/pub" }, 0, "Count: 1\nimages.html\n",
            "lumigal-cli: warning: the image \"$D/pub/l\\x1b]0;owned\\x07\\x0d\\xc2\\x9b.jpg\" links outside the image "
            "directory, so it was not read; its cell shows the image without a thumbnail\n" },
        PrintedCase { "AnImageOverThePixelLimit",
            [](const lumigal::test::ScratchDir& dir) {
                // A GIF whose frame claims 2000x1000 pixels.
                dir.writeFile("big/t\x1b]0;owned\x07.gif",
                    std::string("GIF89a\xd0\x07\xe8\x03\x80\x00\x00\x00\x00\x00\xff\xff\xff,\x00\x00\x00\x00"
                                "\xd0\x07\xe8\x03\x00\x02\x02\x44\x01\x00;",
                        35));
            },
            { "--thumbnails", "--set", "Thumbnails.MaxPixels=1000000", "$D/big" }, 0, "Count: 1\nimages.html\n",
            "lumigal-cli: warning: the image \"$D/big/t\\x1b]0;owned\\x07.gif\" has 2000x1000 pixels, more than the "
            "limit of 1000000 ([Thumbnails] MaxPixels), so it was not read; its cell shows the image without a "
            "thumbnail\n" },
        PrintedCase { "ADirectoryThatCannotBeEntered", {}, { "$D/gone\x07\x9B" }, 2, "",
            "lumigal-cli: Cannot enter the directory \"$D/gone\\x07\\x9b\": No such file or directory\n" },
        PrintedCase { "AnImageInTheWayOfAPage",
            [](const lumigal::test::ScratchDir& dir) { dir.makeFile("img/x\x1b[A.jpg"); },
            { "-o", "x\x1b[A.jpg", "$D/img" }, 2, "Count: 1\n",
            "lumigal-cli: The page \"x\\x1b[A.jpg\" would overwrite the image \"$D/img/x\\x1b[A.jpg\". Nothing was "
            "written; choose another output file name.\n" },
        PrintedCase { "ASettingWarning", [](const lumigal::test::ScratchDir& dir) { dir.makeDir("empty"); },
            { "-c", "4\x1b[8m", "$D/empty" }, 1, "Count: 0\n",
            "lumigal-cli: warning: Misc.Column=4\\x1b[8m is not a number; using the default 1\n" + NoImages },
        PrintedCase { "AnUnknownOption", {}, { "--\x1b[31mred" }, 64, "",
            "lumigal-cli: unknown option \"--\\x1b[31mred\"\n" + TryHelp }),
    [](const auto& paramInfo) { return paramInfo.param.Name; });

} // namespace
} // namespace lumigal::cli
