// SPDX-License-Identifier: MIT
#include "settings/Settings.h"

#include "ScratchDir.h"
#include "settings/IniFile.h"

#include <gtest/gtest.h>

#include <map>

namespace lumigal {
namespace {

using test::ScratchDir;
using namespace std::string_literals;

// Runs settings texts through loadSettings and checks the options and history that come out:
// defaults, keys, ranges, text rules, the output name and damaged input. The fixture parses the
// text in memory and passes its scratch directory as the start-up directory, which gives LastDir a
// known fallback. The parameterised suites derive from this fixture and add only their parameter,
// so they share load and the directory. The first test uses the overload that takes a path,
// because it needs a file that does not exist.
class SettingsLoadTest : public ::testing::Test {
protected:
    StoredSettings load(const std::string& text) const { return loadSettings(IniFile::parse(text), m_dir.root()); }

    // googletest builds a new fixture object for each test, so folders made by one test are not
    // there in the next.
    ScratchDir m_dir;
};

TEST_F(SettingsLoadTest, MissingFileGivesEveryDefault)
{
    // Every member written out, so that a changed default cannot pass unseen.
    const GalleryOptions expected {
        .OutputFile = "images.html",
        .LastDir = m_dir.root(),
        .BackgroundPattern = "",
        .JPG = true,
        .JPEG = true,
        .GIF = true,
        .PNG = true,
        .WebSafe = true,
        .Color = 0xFFFFFF,
        .UseWidth = false,
        .UseHeight = false,
        .PixelWidth = 100,
        .PixelHeight = 100,
        .UseAmount = false,
        .UsePreview = false,
        .Amount = 12,
        .Center = false,
        .UsePreviousText = false,
        .UseNextText = false,
        .TextPreviousImageFile = "Previous page",
        .TextNextImageFile = "Next page",
        .Column = 1,
        .IncludeSubDirs = false,
        .HideImageName = false,
        .HideImageSize = false,
        .HideImageDir = false,
        .PageCaption = "Images:",
        .UsePageCaption = true,
        .UseFont = false,
        .UseNavFont = false,
        .UseTitleFont = false,
        .Font = { "Arial", 12, false, false, false, false, 0x000000 },
        .NavFont = { "Arial", 14, false, false, false, false, 0x000000 },
        .TitleFont = { "Arial", 14, false, false, false, false, 0x000000 },
        .Thumbnails = { false, 200, 85, "thumbs" },
    };
    const StoredSettings loaded = loadSettings(m_dir.path("missing.ini"), m_dir.root());
    EXPECT_EQ(loaded.Options, expected);
    // The history has ten places, and those without a key are empty strings. The parentheses keep
    // the commas in the braces from splitting the macro's arguments.
    EXPECT_EQ(loaded.History, (DirHistory { "", "", "", "", "", "", "", "", "", "" }));
}

TEST_F(SettingsLoadTest, EveryKeyIsRead)
{
    // LastDir is accepted only if the folder can be entered, so this value has to be a real one.
    const std::string pics = m_dir.makeDir("pics");
    // Apart from NavFontItalic and NavFontStrikeOut, the options given here differ from their
    // defaults, so a key that is not read shows. Those two stay 0 beside a bold and underlined
    // font, which reveals styles that are swapped.
    const StoredSettings s = load("[Main]\nOuputFile=out.htm\nLastDir=" + pics
        + "\nBackgroundpattern=bg.gif\n[Pictures]\nJPG=0\nJPEG=0\nGIF=0\nPNG=0\nUseWidth=1\nUseHeight=1\n"
          "PixelWidth=200\nPixelHeight=300\nUseAmount=1\nUsePreview=1\nAmount=20\nCenter=1\n"
          "[Color]\nWebSafe=0\nValue=255\n[Pages]\nUsePreviousText=1\nUseNextText=1\n"
          "TextPreviousImageFile=back\nTextNextImageFile=on\n[Misc]\nColumn=4\nIncludeSubDirs=1\n"
          "HideImageName=1\nHideImageSize=1\nHideImageDir=1\nPageCaption=Trip\nUsePageCaption=0\n"
          "[Fonts]\nUseFont=1\nUseNavFont=1\nUseTitleFont=1\nFont=Verdana\nFontsize=8\nFontBold=1\n"
          "FontItalic=1\nFontUnderline=1\nFontStrikeOut=1\nNavFont=Courier\nNavFontsize=18\nNavFontBold=1\n"
          "NavFontItalic=0\nNavFontUnderline=1\nNavFontStrikeOut=0\nTitleFont=Times\nTitleFontSize=24\n"
          "TitleFontBold=1\n[DirHistory]\n1=/a\n2=/b\n10=/j\n");
    // The expected options start from the defaults, so members whose keys are absent from the
    // text, such as the thumbnail settings, must still have theirs.
    GalleryOptions o;
    o.OutputFile = "out.htm";
    o.LastDir = pics;
    o.BackgroundPattern = "bg.gif";
    o.JPG = o.JPEG = o.GIF = o.PNG = false;
    o.UseWidth = o.UseHeight = o.UseAmount = o.UsePreview = o.Center = true;
    o.PixelWidth = 200;
    o.PixelHeight = 300;
    o.Amount = 20;
    o.WebSafe = false;
    o.Color = 255;
    o.UsePreviousText = o.UseNextText = true;
    o.TextPreviousImageFile = "back";
    o.TextNextImageFile = "on";
    o.Column = 4;
    o.IncludeSubDirs = o.HideImageName = o.HideImageSize = o.HideImageDir = true;
    o.PageCaption = "Trip";
    o.UsePageCaption = false;
    o.UseFont = o.UseNavFont = o.UseTitleFont = true;
    o.Font = FontSpec { "Verdana", 8, true, true, true, true };
    o.NavFont = FontSpec { "Courier", 18, true, false, true, false };
    o.TitleFont = FontSpec { "Times", 24 }; // the title font keeps no style
    EXPECT_EQ(s.Options, o);
    // Keys 1, 2 and 10 fill the first, second and last place; the gap between them stays and
    // nothing moves up.
    EXPECT_EQ(s.History, (DirHistory { "/a", "/b", "", "", "", "", "", "", "", "/j" }));
}

TEST_F(SettingsLoadTest, LastDirThatCannotBeEnteredFallsBackToTheStartUpDirectory)
{
    const std::string pics = m_dir.makeDir("pics");
    const std::string file = m_dir.writeFile("file.txt", "");
    EXPECT_EQ(load("[Main]\nLastDir=" + pics).Options.LastDir, pics);
    // No folder sub exists in pics, so the path has to be shortened as text before it is tried:
    // "/./sub/../" falls away together with the last slash.
    EXPECT_EQ(load("[Main]\nLastDir=" + pics + "/./sub/../").Options.LastDir, pics);
    // A relative name counts from the start-up directory passed to loadSettings.
    EXPECT_EQ(load("[Main]\nLastDir=pics").Options.LastDir, pics);
    EXPECT_EQ(load("[Main]\nLastDir=/").Options.LastDir, "/");
    for (const std::string& bad : { pics + "/gone", file, std::string("#"), std::string() })
        EXPECT_EQ(load("[Main]\nLastDir=" + bad).Options.LastDir, m_dir.root()) << bad;
    EXPECT_EQ(load("").Options.LastDir, m_dir.root());
    // Now that a folder named "#" exists, a loader that used this text as its default for a
    // missing key would enter it; the result must still be the start-up directory.
    m_dir.makeDir("#");
    EXPECT_EQ(load("").Options.LastDir, m_dir.root()) << "a missing key names no folder";
}

struct OutputCase {
    const char* Name;
    std::string LastDir; ///< below the scratch directory, "/" for the root
    std::string OutputFile; ///< "@" stands for the scratch directory
    std::string Expected;
};

void PrintTo(const OutputCase& c, std::ostream* os)
{
    *os << c.Name;
}

class RelativeOutputNameTest : public SettingsLoadTest, public ::testing::WithParamInterface<OutputCase> { };

TEST_P(RelativeOutputNameTest, MakesTheOutputNameRelativeToTheImageDirectory)
{
    m_dir.makeDir("pics/sub");
    // pics2 starts with the same letters as pics. A prefix comparison that ignores the separator
    // would wrongly shorten "@/pics2/a.html".
    m_dir.makeDir("pics2");
    // The scratch directory gets its name at run time, so the table cannot contain it. The first
    // "@" is replaced and a text without one is returned as it is.
    const auto expand = [&](std::string text) {
        if (const auto at = text.find('@'); at != std::string::npos)
            text.replace(at, 1, m_dir.root());
        return text;
    };
    const OutputCase& c = GetParam();
    const StoredSettings s = load("[Main]\nLastDir=" + expand(c.LastDir) + "\nOuputFile=" + expand(c.OutputFile));
    EXPECT_EQ(s.Options.OutputFile, expand(c.Expected));
}

// The output name is shortened only if it lies below the image directory. "/" already ends in a
// separator, so a check that appends another one would miss "/gallery.html". In the last two rows
// LastDir does not exist and the scratch directory takes its place: "@/gone/gallery.html" becomes
// "gone/gallery.html", not "gallery.html". LastDir therefore has to be settled before the output
// name is worked out.
INSTANTIATE_TEST_SUITE_P(Cases, RelativeOutputNameTest,
    ::testing::Values(OutputCase { "InsideTheDirectory", "@/pics", "@/pics/gallery.html", "gallery.html" },
        OutputCase { "InASubdirectory", "@/pics", "@/pics/sub/gallery.html", "sub/gallery.html" },
        OutputCase { "SiblingWithTheSamePrefixKept", "@/pics", "@/pics2/a.html", "@/pics2/a.html" },
        OutputCase { "OtherDirectoryKept", "@/pics", "@/other/gallery.html", "@/other/gallery.html" },
        OutputCase { "RelativeNameKept", "@/pics", "gallery.html", "gallery.html" },
        OutputCase { "DoubledSeparatorDropped", "@/pics", "@/pics//gallery.html", "gallery.html" },
        OutputCase { "RootDirectory", "/", "/gallery.html", "gallery.html" },
        OutputCase { "AgainstTheFallbackDirectory", "@/gone", "@/gallery.html", "gallery.html" },
        OutputCase { "NotAgainstAMissingDirectory", "@/gone", "@/gone/gallery.html", "gone/gallery.html" }),
    [](const auto& paramInfo) { return paramInfo.param.Name; });

TEST_F(SettingsLoadTest, GuardKeyDecidesWhetherTheDescriptionFontFaceIsRead)
{
    const std::string fonts = "[Fonts]\nFont=Verdana\nFontsize=18\nFontBold=1\n";
    // The guard is NameExtensionPrev in [Thumb]. If it is missing, 1 or unreadable, the face is
    // read. At 0 the face stays Arial, yet size 18 and bold are still taken.
    EXPECT_EQ(load(fonts).Options.Font, (FontSpec { "Verdana", 18, true }));
    EXPECT_EQ(load("[Thumb]\nNameExtensionPrev=1\n" + fonts).Options.Font, (FontSpec { "Verdana", 18, true }));
    EXPECT_EQ(load("[Thumb]\nNameExtensionPrev=0\n" + fonts).Options.Font, (FontSpec { "Arial", 18, true }));
    EXPECT_EQ(load("[Thumb]\nNameExtensionPrev=no\n" + fonts).Options.Font.Name, "Verdana");
}

struct NumberCase {
    const char* Name;
    std::string Section;
    std::string Key;
    std::string Value;
    // Wide enough for numbers, flags and colours alike, so one table serves them all; a flag
    // counts as 0 or 1.
    std::int64_t Expected;
};

void PrintTo(const NumberCase& c, std::ostream* os)
{
    *os << c.Name;
}

class SettingsNumberTest : public SettingsLoadTest, public ::testing::WithParamInterface<NumberCase> { };

TEST_P(SettingsNumberTest, ReadsNumbersIntoTheirRanges)
{
    const NumberCase& c = GetParam();
    const GalleryOptions o = load("[" + c.Section + "]\n" + c.Key + "=" + c.Value + "\n").Options;
    // Leads from a key to the member it should reach. A new row with a key that is not listed
    // makes at throw, so the key has to be added here, too.
    const std::map<std::string, std::int64_t> fields = { { "Column", o.Column }, { "Amount", o.Amount },
        { "PixelWidth", o.PixelWidth }, { "PixelHeight", o.PixelHeight }, { "Value", o.Color },
        { "Fontsize", o.Font.Size }, { "UseWidth", o.UseWidth }, { "UsePageCaption", o.UsePageCaption } };
    EXPECT_EQ(fields.at(c.Key), c.Expected);
}

// A readable number outside its range moves to the nearer bound: 30 columns become 24 and a width
// of -2147483648 becomes 10. One that is unreadable or beyond 32 bits gives the default instead,
// so 99999999999 yields a width of 100, not 1000. Colours are not clamped: outside 0 to 0xFFFFFF
// they turn white, as -1 and 16777216 do. A font size of 400 passes unchanged, and an empty flag
// keeps its default.
INSTANTIATE_TEST_SUITE_P(Cases, SettingsNumberTest,
    ::testing::Values(NumberCase { "ColumnZero", "Misc", "Column", "0", 1 },
        NumberCase { "ColumnThirty", "Misc", "Column", "30", 24 },
        NumberCase { "AmountThreeHundred", "Pictures", "Amount", "300", 255 },
        NumberCase { "AmountZero", "Pictures", "Amount", "0", 1 },
        NumberCase { "PixelWidthFive", "Pictures", "PixelWidth", "5", 10 },
        NumberCase { "PixelHeightFiveThousand", "Pictures", "PixelHeight", "5000", 1000 },
        NumberCase { "NegativeWidth", "Pictures", "PixelWidth", "-2147483648", 10 },
        NumberCase { "WidthBeyond32BitsIsDefault", "Pictures", "PixelWidth", "99999999999", 100 },
        NumberCase { "UnreadableColumnIsDefault", "Misc", "Column", "three", 1 },
        NumberCase { "ColourZeroX", "Color", "Value", "0xFF0000", 0xFF0000 },
        NumberCase { "ColourDollar", "Color", "Value", "$FF0000", 0xFF0000 },
        NumberCase { "ColourBlack", "Color", "Value", "0", 0 },
        NumberCase { "ColourWordIsWhite", "Color", "Value", "red", 0xFFFFFF },
        NumberCase { "ColourNegativeIsWhite", "Color", "Value", "-1", 0xFFFFFF },
        NumberCase { "ColourAboveRangeIsWhite", "Color", "Value", "16777216", 0xFFFFFF },
        NumberCase { "ColourWithTopByteIsWhite", "Color", "Value", "$7F000000", 0xFFFFFF },
        NumberCase { "FontSizeHasNoRange", "Fonts", "Fontsize", "400", 400 },
        NumberCase { "FlagTwoIsTrue", "Pictures", "UseWidth", "2", 1 },
        NumberCase { "FlagEmptyIsDefault", "Misc", "UsePageCaption", "", 1 },
        NumberCase { "FlagZeroIsFalse", "Misc", "UsePageCaption", "0", 0 }),
    [](const auto& paramInfo) { return paramInfo.param.Name; });

TEST_F(SettingsLoadTest, TextValuesFollowTheValueRules)
{
    EXPECT_EQ(load("[Misc]\nPageCaption=\n").Options.PageCaption, "");
    // Trimming comes before the quotes are removed, so the blanks inside them belong to the
    // caption.
    EXPECT_EQ(load("[Misc]\nPageCaption=  \"  Holiday  \"  \n").Options.PageCaption, "  Holiday  ");
    // E9 before a line end is not valid UTF-8, so it is read as Windows-1252 and stored as C3 A9.
    EXPECT_EQ(load("[Misc]\nPageCaption=Caf\xE9\n").Options.PageCaption, "Caf\xC3\xA9");
    EXPECT_EQ(load("[Misc]\nPageCaption=" + std::string(2000, 'c')).Options.PageCaption, std::string(1023, 'c'));
}

// Caption and Column are what has to come out of the damaged text, either a value that can still
// be read or the default.
struct BadInputCase {
    const char* Name;
    std::string Text;
    std::string Caption;
    std::int32_t Column;
};

void PrintTo(const BadInputCase& c, std::ostream* os)
{
    *os << c.Name;
}

class SettingsBadInputTest : public SettingsLoadTest, public ::testing::WithParamInterface<BadInputCase> { };

TEST_P(SettingsBadInputTest, LoadsWithoutHarm)
{
    const GalleryOptions o = load(GetParam().Text).Options;
    EXPECT_EQ(o.PageCaption, GetParam().Caption);
    EXPECT_EQ(o.Column, GetParam().Column);
    // None of the texts names a usable folder, so the start-up directory must come out each time.
    EXPECT_EQ(o.LastDir, m_dir.root());
}

// The formula gives the same bytes on each run. As 251 is prime and does not divide 7919, each
// value from 0 to 250 occurs, including NUL, line ends, brackets and equals signs. The largest
// product, 199999 * 7919 = 1583792081, still fits a 32-bit int, so a higher loop limit needs a
// wider type.
std::string binaryBytes()
{
    std::string bytes;
    for (int i = 0; i < 200000; ++i)
        bytes += static_cast<char>((i * 7919) % 251);
    return bytes;
}

// A NUL ends the line's content: the caption is "ab", while Column and LastDir are empty and fall
// back. The suffix s keeps the NULs in the string, and the literal is split before the 5 because
// "\05" would be a single octal escape. A key of 4 MiB does not keep the caption behind it from
// being read, cut to 1023 characters. With duplicates the first one counts across all pieces of a
// section: Column is 2 and the caption "a".
INSTANTIATE_TEST_SUITE_P(Cases, SettingsBadInputTest,
    ::testing::Values(BadInputCase { "BinaryBytes", binaryBytes(), "Images:", 1 },
        BadInputCase { "NulBytes",
            "[Misc]\nPageCaption=ab\0cd\nColumn=\0"
            "5\n[Main]\nLastDir=\0/\n"s,
            "ab", 1 },
        BadInputCase { "MegabyteLines",
            "[Misc]\nColumn=3\n" + std::string(4 << 20, 'k') + "=v\nPageCaption=" + std::string(2 << 20, 'p'),
            std::string(1023, 'p'), 3 },
        BadInputCase { "NoSections", "PageCaption=x\nColumn=5\n", "Images:", 1 },
        BadInputCase { "DuplicateSectionsAndKeys",
            "[Misc]\nColumn=2\nColumn=9\n[misc]\nPageCaption=a\n[MISC]\n"
            "PageCaption=b\nColumn=7\n",
            "a", 2 }),
    [](const auto& paramInfo) { return paramInfo.param.Name; });

} // namespace
} // namespace lumigal
