// SPDX-License-Identifier: MIT
#include "cli/Cli.h"

#include "CliFixture.h"
#include "settings/OptionTable.h"
#include "settings/Settings.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

namespace lumigal::cli {
namespace {

// "$S" in a case stands for the scratch copy of the sample folder, "$D" for the scratch root.
std::string expand(std::string text, const std::string& samples, const std::string& root)
{
    // The search resumes behind the inserted value, so a path that itself contains the marker is
    // not expanded again and the loop ends. With the root /tmp/x, "$D/web.html" becomes
    // "/tmp/x/web.html". "$S" is replaced first, and the "$D" pass then also runs over the
    // inserted sample path.
    for (const auto& [marker, value] :
        { std::pair { std::string("$S"), samples }, std::pair { std::string("$D"), root } })
        for (auto at = text.find(marker); at != std::string::npos; at = text.find(marker, at + value.size()))
            text.replace(at, marker.size(), value);
    return text;
}

// The shared fixture with an empty folder beside the samples; arguments may use "$S" and "$D".
class CommandLineFixture : public CliFixture {
protected:
    // The base class is built first, so m_dir already exists here. The folder must stay without
    // images: a case below relies on it for the "no images" message.
    CommandLineFixture() { m_dir.makeDir("empty"); }

    // The arguments are taken by value because they are expanded in place; the parameters of a
    // suite are const and must keep their markers.
    CliResult runExpanded(std::vector<std::string> args) const
    {
        for (std::string& arg : args)
            arg = expand(arg, m_samples, m_dir.root());
        return run(args);
    }
};

// Out and Err are compared in full, not searched, so a case must spell out each line with its
// final newline. They may hold the same markers as Args.
struct CommandLineCase {
    const char* Name;
    std::vector<std::string> Args;
    int Code;
    std::string Out;
    std::string Err;
};

void PrintTo(const CommandLineCase& c, std::ostream* os)
{
    *os << c.Name;
}

// GoogleTest builds a new fixture for each case, so each one starts from a fresh copy of the
// samples and pages written by one case cannot disturb another.
class CliCommandLineTest : public CommandLineFixture, public ::testing::TestWithParam<CommandLineCase> { };

TEST_P(CliCommandLineTest, ExitsAndPrintsAsExpected)
{
    const CommandLineCase& c = GetParam();
    const CliResult result = runExpanded(c.Args);
    EXPECT_EQ(result.Code, c.Code);
    // The expected text is expanded too, since a page outside the image directory is printed with
    // its full path, which differs from run to run.
    EXPECT_EQ(result.Out, expand(c.Out, m_samples, m_dir.root()));
    EXPECT_EQ(result.Err, expand(c.Err, m_samples, m_dir.root()));
}

const std::string TryHelp = "Try 'lumigal-cli --help' for more information.\n";

// The samples hold 3 images at the top and 8 with the subfolders. At three per page, 8 images need
// three pages, of 3, 3 and 2, and the later ones get _1 and _2 before the extension. "-rn3"
// bundles -r with -n 3. A number out of range is clamped, as 999 to 24, while text that is no
// number falls back to the default; both only warn and still exit with 0. Quiet drops the count,
// the page list and the warnings, but not the error for an empty folder.
INSTANTIATE_TEST_SUITE_P(Cases, CliCommandLineTest,
    ::testing::Values(CommandLineCase { "RecursiveOnPagesOfThree", { "-r", "--per-page", "3", "$S" }, 0,
                          "Count: 8\nimages.html\nimages_1.html\nimages_2.html\n", "" },
        CommandLineCase { "BundledShortOptions", { "-rn3", "$S", "-o", "album.htm" }, 0,
            "Count: 8\nalbum.htm\nalbum_1.htm\nalbum_2.htm\n", "" },
        CommandLineCase { "AnOutputFileOutsideTheImageDirectory", { "--output=$D/web.html", "$S" }, 0,
            "Count: 3\n$D/web.html\n", "" },
        CommandLineCase { "AbbreviatedLongOptions", { "--rec", "--col=4", "--per=20", "--out", "a.html", "$S" }, 0,
            "Count: 8\na.html\n", "" },
        CommandLineCase { "QuietListsNoPages", { "-q", "-r", "$S" }, 0, "", "" },
        CommandLineCase { "QuietKeepsTheNoImagesMessage", { "--quiet", "$D/empty" }, 1, "",
            "lumigal-cli: In this directory no images exists\n" },
        CommandLineCase { "AClampedColumnCountIsAWarning", { "--set", "Misc.Column=999", "$S" }, 0,
            "Count: 3\nimages.html\n", "lumigal-cli: warning: Misc.Column=999 is outside 1 to 24; using 24\n" },
        CommandLineCase { "AColumnCountThatIsNoNumberIsAWarning", { "-c", "abc", "$S" }, 0, "Count: 3\nimages.html\n",
            "lumigal-cli: warning: Misc.Column=abc is not a number; using the default 1\n" },
        CommandLineCase { "AFlagThatIsNoNumberIsAWarning", { "--set", "misc.includesubdirs=yes", "$S" }, 0,
            "Count: 3\nimages.html\n",
            "lumigal-cli: warning: Misc.IncludeSubDirs=yes is not a number; using the default 0\n" },
        CommandLineCase { "AColourOutsideThePlainColoursIsAWarning", { "--set", "Color.Value=-1", "$S" }, 0,
            "Count: 3\nimages.html\n",
            "lumigal-cli: warning: Color.Value=-1 is not a colour (0 to 16777215); using the default 16777215\n" },
        CommandLineCase { "QuietSilencesWarnings", { "-q", "--width=5", "$S" }, 0, "", "" },
        CommandLineCase { "AnAmbiguousAbbreviationIsBadUsage", { "--se", "x" }, 64, "",
            "lumigal-cli: option \"--se\" is ambiguous\n" + TryHelp },
        CommandLineCase { "AnUnknownOptionIsBadUsage", { "--colour", "4" }, 64, "",
            "lumigal-cli: unknown option \"--colour\"\n" + TryHelp },
        CommandLineCase { "AMistypedOptionNamesTheNearest", { "--stlye", "modern", "$S" }, 64, "",
            "lumigal-cli: unknown option \"--stlye\"; did you mean '--style'?\n" + TryHelp },
        CommandLineCase { "AMistypedOptionWithItsValueNamesTheNearest", { "--colums=4", "$S" }, 64, "",
            "lumigal-cli: unknown option \"--colums=4\"; did you mean '--columns'?\n" + TryHelp },
        CommandLineCase { "AMistypedFlagNamesTheNearest", { "--qiuet", "$S" }, 64, "",
            "lumigal-cli: unknown option \"--qiuet\"; did you mean '--quiet'?\n" + TryHelp },
        CommandLineCase { "AFarOffOptionNamesNone", { "--gallery", "$S" }, 64, "",
            "lumigal-cli: unknown option \"--gallery\"\n" + TryHelp },
        CommandLineCase {
            "AnUnknownShortOptionIsBadUsage", { "-x" }, 64, "", "lumigal-cli: unknown option \"-x\"\n" + TryHelp },
        CommandLineCase { "AMissingValueIsBadUsage", { "$S", "--columns" }, 64, "",
            "lumigal-cli: --columns needs a value\n" + TryHelp },
        CommandLineCase { "AValueForANamedFlagIsBadUsage", { "--recursive=1" }, 64, "",
            "lumigal-cli: --recursive takes no value\n" + TryHelp },
        CommandLineCase { "AnEmptyDirectoryIsBadUsage", { "-r", "" }, 64, "",
            "lumigal-cli: DIRECTORY is empty; give \".\" for the current folder\n" + TryHelp },
        CommandLineCase { "ListingTakesNoDirectory", { "--list-settings", "$S" }, 64, "",
            "lumigal-cli: DIRECTORY cannot be given with --print-settings, --save-settings or --list-settings; use "
            "--set Main.LastDir=DIR\n"
                + TryHelp }),
    [](const auto& paramInfo) { return paramInfo.param.Name; });

// Each named option stands for the settings keys it names, exactly like --set.
struct NamedOptionCase {
    const char* Name;
    std::vector<std::string> Args;
    // Turns default options into the ones the arguments should give. It runs after LastDir is set,
    // so it may build paths from it.
    std::function<void(GalleryOptions&)> Expected;
};

void PrintTo(const NamedOptionCase& c, std::ostream* os)
{
    *os << c.Name;
}

class CliNamedOptionTest : public CommandLineFixture, public ::testing::TestWithParam<NamedOptionCase> { };

TEST_P(CliNamedOptionTest, SetsItsSettings)
{
    // A copy, because the action is appended to it. The parser refuses a directory together with
    // --print-settings, so no case here may name one.
    std::vector<std::string> args = GetParam().Args;
    args.push_back("--print-settings");
    const CliResult result = runExpanded(args);
    EXPECT_EQ(result.Code, 0) << result.Err;
    StoredSettings expected;
    // With no directory given, the working directory becomes the image directory, and the fixture
    // sets that to the scratch root.
    expected.Options.LastDir = m_dir.root();
    GetParam().Expected(expected.Options);
    // Comparing the whole file text also catches an option that changes a key it should leave
    // alone.
    EXPECT_EQ(result.Out, settingsFileText(expected));
}

INSTANTIATE_TEST_SUITE_P(Cases, CliNamedOptionTest,
    ::testing::Values(
        NamedOptionCase { "Output", { "-o", "g.html" }, [](GalleryOptions& o) { o.OutputFile = "g.html"; } },
        NamedOptionCase { "Recursive", { "--recursive" }, [](GalleryOptions& o) { o.IncludeSubDirs = true; } },
        NamedOptionCase { "Columns", { "--columns=4" }, [](GalleryOptions& o) { o.Column = 4; } },
        NamedOptionCase { "PerPage", { "-n", "7" },
            [](GalleryOptions& o) {
                // The amount counts only with its switch, so the one option has to fill both keys.
                o.UseAmount = true;
                o.Amount = 7;
            } },
        NamedOptionCase { "Width", { "--width", "300" },
            [](GalleryOptions& o) {
                o.UseWidth = true;
                o.PixelWidth = 300;
            } },
        NamedOptionCase { "Height", { "--height=2000" },
            [](GalleryOptions& o) {
                o.UseHeight = true;
                // The value asked for is 2000; it is clamped to the upper limit of 1000, and the
                // run still exits with 0.
                o.PixelHeight = 1000;
            } },
        NamedOptionCase { "LinkOriginals", { "--link-originals" }, [](GalleryOptions& o) { o.UsePreview = true; } },
        NamedOptionCase { "Thumbnails", { "--thumbnails" }, [](GalleryOptions& o) { o.Thumbnails.Create = true; } },
        NamedOptionCase { "ThumbnailSize", { "--thumb-size", "300" },
            [](GalleryOptions& o) {
                // Asking for a size also turns the thumbnails on, without --thumbnails on the
                // command line.
                o.Thumbnails.Create = true;
                o.Thumbnails.Size = 300;
            } },
        NamedOptionCase { "ModernStyle", { "--style", "modern" }, [](GalleryOptions& o) { o.Style = ModernStyle; } },
        NamedOptionCase { "SiteInAFolderOfTheWorkingDirectory", { "--site", "out" },
            [](GalleryOptions& o) {
                // The relative folder "out" is made absolute against the working directory, which
                // is also LastDir in this test.
                o.Web.SiteFolder = o.LastDir + "/out";
                // The option brings a whole set of settings with it; leaving one out here would
                // make the printed text differ.
                o.Style = ModernStyle;
                o.Thumbnails.Create = true;
                o.Web.Viewer = true;
                o.Web.Albums = true;
                o.Web.HighDensity = true;
            } },
        NamedOptionCase { "OriginalsOfASite", { "--originals" }, [](GalleryOptions& o) { o.Web.Originals = true; } },
        NamedOptionCase { "ClassicStyle", { "--style=classic" }, [](GalleryOptions& o) { o.Style = ClassicStyle; } },
        NamedOptionCase {
            "TheLastValueWins", { "-c", "3", "--set", "Misc.Column=5" }, [](GalleryOptions& o) { o.Column = 5; } }),
    [](const auto& paramInfo) { return paramInfo.param.Name; });

// Runs without the fixture and with an empty environment: the list comes from the option table and
// needs neither a working directory nor a settings file.
TEST(CliListSettingsTest, ListsEveryKeyWithKindRangeAndDefault)
{
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(runCli({ "--list-settings" }, out, err, CliEnvironment {}), 0);
    // The columns are aligned; runs of blanks count as one here.
    std::string list;
    // A blank is dropped only when the last character kept was a blank too, so "Misc.Column
    // number" becomes "Misc.Column number". Line ends are kept, and the searches below depend on
    // them.
    for (char c : out.str())
        if (c != ' ' || list.empty() || list.back() != ' ')
            list += c;
    // Searching backwards from position 0 can match only at the start, so this tests the first
    // line.
    EXPECT_EQ(list.rfind("SETTING KIND RANGE DEFAULT\n", 0), 0u) << list;
    // The leading line end ties each entry to the start of a line, so a key cannot match in the
    // middle of another one.
    for (const char* line :
        { "\nMisc.Column number 1 to 24 1\n", "\nMain.OuputFile text up to 1023 characters \"images.html\"\n",
            "\nColor.Value colour 0 to 16777215 (0xBBGGRR) 16777215\n", "\nPictures.JPG flag 0 or 1 1\n" })
        EXPECT_NE(list.find(line), std::string::npos) << line << "\n" << list;
    // Walks the table itself, so a newly added option is covered without a change here. The blank
    // after the key stops a short key from matching a longer one that begins with it.
    for (const StoredOption& option : storedOptions())
        EXPECT_NE(
            list.find("\n" + std::string(option.Section) + "." + std::string(option.Key) + " "), std::string::npos)
            << option.Key;
    EXPECT_EQ(err.str(), "");
}

} // namespace
} // namespace lumigal::cli
