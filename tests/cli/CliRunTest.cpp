// SPDX-License-Identifier: MIT
#include "cli/Cli.h"

#include "BuildConfig.h"
#include "CliFixture.h"
#include "ScratchDir.h"
#include "settings/Settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace lumigal::cli {
namespace {

namespace fs = std::filesystem;
using lumigal::test::ScratchDir;

// Runs the command line with a list of arguments and checks what a user would see: the exit code,
// the text on standard output and standard error, and the files left on disk. A gallery run prints
// the image count first and then the names of the pages, so a run that stops in between shows the
// count alone. The exit codes checked are 0 for success, 1 for no images, 2 for an error and 64
// for bad usage. Calls within one test share a scratch folder, so a later run meets the files an
// earlier one left there.
class CliRunTest : public CliFixture, public ::testing::Test { };

TEST_F(CliRunTest, WritesTheGalleryOfTheImageDirectory)
{
    const CliResult result = run({ m_samples });
    EXPECT_EQ(result.Code, 0);
    // With no output file set, the page is called images.html and is named relative to the image
    // directory.
    EXPECT_EQ(result.Out, "Count: 3\nimages.html\n");
    EXPECT_EQ(result.Err, "");
    const std::string page = ScratchDir::readFile(m_samples + "/images.html");
    for (const char* image : { "sunrise.jpg", "lantern.gif", "meadow.png" })
        EXPECT_NE(page.find(image), std::string::npos) << image;
}

TEST_F(CliRunTest, ALaterImageFormatIsFoundOnceItsSettingIsOn)
{
    // Both files are empty, so an image is counted here by its name and not by its content.
    const std::string dir = m_dir.makeDir("later");
    m_dir.writeFile("later/b.webp", "");
    m_dir.writeFile("later/a.jpg", "");
    // This run has to come first: it shows that the webp file is left out by default, so the count
    // of 2 below is due to the setting alone. The page it leaves in the folder is not counted as
    // an image.
    EXPECT_EQ(run({ dir }).Out, "Count: 1\nimages.html\n");
    const CliResult result = run({ "--set", "Formats.WEBP=1", dir });
    EXPECT_EQ(result.Code, 0);
    EXPECT_EQ(result.Out, "Count: 2\nimages.html\n");
    EXPECT_EQ(result.Err, "");
    const std::string page = ScratchDir::readFile(dir + "/images.html");
    // The files were created in the opposite order, so the page does not simply follow the order
    // of creation. A missing "a.jpg" fails as well, since npos is the largest value.
    EXPECT_LT(page.find("a.jpg"), page.find("b.webp"));
}

TEST_F(CliRunTest, NamesEveryPageAsTheRunNamedIt)
{
    // With subdirectories included there are 8 images, and 3 to a page makes pages of 3, 3 and 2.
    // The first page keeps the plain name, and the later ones get _1 and _2 before the extension.
    // The output file is given as a full path while the directory is the relative "samples"; as
    // both lead to the same folder, the pages are printed without a path.
    const CliResult result = run({ "--set", "Misc.IncludeSubDirs=1", "--set", "Pictures.UseAmount=1", "--set",
        "Pictures.Amount=3", "--set", "Main.OuputFile=" + m_samples + "/album.htm", "samples" });
    EXPECT_EQ(result.Code, 0);
    EXPECT_EQ(result.Out, "Count: 8\nalbum.htm\nalbum_1.htm\nalbum_2.htm\n");
    // The last page is the one to look for, as the printed list alone would not prove that the run
    // got as far as writing it.
    EXPECT_TRUE(fs::exists(m_samples + "/album_2.htm"));
}

TEST_F(CliRunTest, AnOutputFileOutsideTheImageDirectoryKeepsItsPath)
{
    // The folder "web" lies beside the image directory, so a bare "index.html" in the output would
    // not tell the user where the page went.
    const std::string out = m_dir.makeDir("web") + "/index.html";
    const CliResult result = run({ "--set", "Main.OuputFile=" + out, m_samples });
    EXPECT_EQ(result.Out, "Count: 3\n" + out + "\n");
    EXPECT_TRUE(fs::exists(out));
}

TEST_F(CliRunTest, NoImagesIsReportedOnStderr)
{
    // An empty directory has its own exit code, 1, so that a script can tell it from an error. The
    // count still goes to standard output, and only the message goes to standard error.
    const CliResult result = run({ m_dir.makeDir("empty") });
    EXPECT_EQ(result.Code, 1);
    EXPECT_EQ(result.Out, "Count: 0\n");
    EXPECT_EQ(result.Err, "lumigal-cli: In this directory no images exists\n");
}

TEST_F(CliRunTest, ADirectoryThatCannotBeEnteredIsAnError)
{
    const std::string file = m_dir.writeFile("plain.txt", "");
    // One path does not exist and the other is a regular file. Both must fail before the count is
    // printed, hence the empty output.
    for (const std::string& dir : { m_dir.path("missing"), file }) {
        const CliResult result = run({ dir });
        EXPECT_EQ(result.Code, 2);
        EXPECT_EQ(result.Out, "");
        // Calling rfind with position 0 can match only at the very start, so this is a "starts
        // with" test. The system's reason after the colon differs between the two paths and is
        // left open.
        EXPECT_EQ(result.Err.rfind("lumigal-cli: Cannot enter the directory \"" + dir + "\": ", 0), 0u) << result.Err;
    }
}

TEST_F(CliRunTest, AFailedRunIsAnErrorAndWritesNothing)
{
    // The output name is that of an image in the directory. The images are counted before the
    // clash is found, so the count is printed but no page name follows it.
    const CliResult result = run({ "--set", "Main.OuputFile=sunrise.jpg", m_samples });
    EXPECT_EQ(result.Code, 2);
    EXPECT_EQ(result.Out, "Count: 3\n");
    EXPECT_NE(result.Err.find("sunrise.jpg"), std::string::npos) << result.Err;
    // The scratch copy is compared with the sample it was copied from, which shows that not a byte
    // of the image was replaced.
    EXPECT_EQ(
        ScratchDir::readFile(m_samples + "/sunrise.jpg"), ScratchDir::readFile(LUMIGAL_SAMPLES_DIR "/sunrise.jpg"));
}

TEST_F(CliRunTest, BadUsageExitsWith64)
{
    // The key lacks the last letter of "Misc.Column". An unknown setting is refused while the
    // options are read, so nothing is counted or printed on standard output.
    const CliResult result = run({ "--set", "Misc.Colum=4" });
    EXPECT_EQ(result.Code, 64);
    EXPECT_EQ(result.Out, "");
    EXPECT_EQ(result.Err,
        "lumigal-cli: --set: there is no setting \"Misc.Colum\"\nTry 'lumigal-cli --help' for more information.\n");
}

TEST_F(CliRunTest, HelpAndVersion)
{
    const CliResult help = run({ "--help" });
    EXPECT_EQ(help.Code, 0);
    // The GNU layout help2man reads: usage lines joined by "  or:", then every option.
    EXPECT_EQ(help.Out.rfind("Usage: lumigal-cli [OPTION]... [DIRECTORY]\n"
                             "  or:  lumigal-cli [OPTION]... --print-settings\n"
                             "  or:  lumigal-cli [OPTION]... --save-settings=OUT\n"
                             "  or:  lumigal-cli --list-settings\n",
                  0),
        0u)
        << help.Out;
    // Each entry starts with a line break, so the option must begin a line of the help and not
    // merely be mentioned in some description. The space at the end keeps a longer option name
    // from matching. The entry for --set ends with a line break instead, because nothing follows
    // it on its line.
    for (const char* option : { "\n  -o, --output=FILE ", "\n  -r, --recursive ", "\n  -c, --columns=N ",
             "\n  -n, --per-page=N ", "\n      --width=N ", "\n      --height=N ", "\n      --link-originals ",
             "\n      --settings=FILE ", "\n      --set=SECTION.KEY=VALUE\n", "\n      --list-settings ",
             "\n  -q, --quiet ", "\n  -h, --help ", "\n      --version " })
        EXPECT_NE(help.Out.find(option), std::string::npos) << option;
    EXPECT_NE(help.Out.find("put N images in a row (1 to 24)\n"), std::string::npos);
    // Every exit status, the one of a stopping signal included, closes the help.
    EXPECT_TRUE(help.Out.ends_with("\nExit status:\n"
                                   "  0  pages written (or settings printed, saved or listed)\n"
                                   "  1  no images found\n"
                                   "  2  error\n"
                                   " 64  bad usage\n"
                                   "128+N  stopped by signal N (such as 2 for Ctrl-C); no temporary file is left\n"))
        << help.Out;
    // The user's settings file is described, not printed as if its place were fixed.
    EXPECT_EQ(help.Out.find(m_env.DefaultSettingsFile), std::string::npos);
    EXPECT_EQ(help.Err, "");
    EXPECT_EQ(run({ "--version" }).Out, "lumigal-cli " + std::string(config::Version) + "\n");
}

TEST_F(CliRunTest, PrintsTheSettingsFileOfTheOptionsAsLoaded)
{
    // The file holds a repeated key, a section the program does not know and an output file given
    // by its full path inside the image directory.
    const std::string settings = m_dir.writeFile("in.ini",
        "[Misc]\nColumn=2\nColumn=3\nPageCaption=Trip\n[Foreign]\nx=1\n[Main]\nLastDir=" + m_samples
            + "\nOuputFile=" + m_samples + "/g.html\n");
    // The name "misc.column" shows that case does not matter, and " 0x10 " that blanks are dropped
    // and hexadecimal is read: the result is 16, which wins over both Column lines of the file.
    // The other two values are bad in different ways: "red" is no number and falls back to the
    // default, while 5 is a number below the range and is raised to 10.
    const CliResult result = run({ "--settings", settings, "--set", "misc.column= 0x10 ", "--set", "Color.Value=red",
        "--set", "Pictures.PixelWidth=5", "--print-settings" });
    // Only what differs from the defaults is filled in. The colour is missing here because its bad
    // value ends up as the default.
    StoredSettings expected;
    expected.Options.LastDir = m_samples;
    // The directory part is gone because the file lies in the image directory.
    expected.Options.OutputFile = "g.html";
    expected.Options.Column = 16;
    expected.Options.PageCaption = "Trip";
    expected.Options.PixelWidth = 10;
    EXPECT_EQ(result.Code, 0);
    // The whole text is compared, so a [Foreign] section carried over into the output would fail
    // the test.
    EXPECT_EQ(result.Out, settingsFileText(expected));
    EXPECT_EQ(result.Err,
        "lumigal-cli: warning: Color.Value=red is not a number; using the default 16777215\n"
        "lumigal-cli: warning: Pictures.PixelWidth=5 is outside 10 to 1000; using 10\n");
}

TEST_F(CliRunTest, ReadsTheUsersSettingsFileAndNeverWritesIt)
{
    const std::string before = "[Misc]\nColumn=5\n[DirHistory]\n1=/old\n";
    m_dir.makeDir("config");
    // No option below names this file, so the runs must find it by themselves. The first call
    // proves that they do, by printing its Column=5; without that, an unchanged file would prove
    // nothing.
    const std::string user = m_dir.writeFile("config/Lumigal.Ini", before);
    EXPECT_NE(run({ "--print-settings" }).Out.find("\nColumn=5\n"), std::string::npos);
    EXPECT_EQ(run({ m_samples }).Code, 0);
    EXPECT_EQ(run({ "--save-settings", m_dir.path("copy.ini") }).Code, 0);
    // A gallery run and a save to another file lie between the two states. The old [DirHistory]
    // entry must still stand alone, so the run has not recorded its directory there.
    EXPECT_EQ(ScratchDir::readFile(user), before);
    // With the file gone, a run must not create it either.
    fs::remove(user);
    EXPECT_EQ(run({ m_samples }).Code, 0);
    EXPECT_FALSE(fs::exists(user));
}

TEST_F(CliRunTest, SavesTheOptionsInPlaceAndDoesNotRun)
{
    const std::string out = m_dir.writeFile("out.ini", "; mine\n[Foreign]\nx=1\n");
    // The image directory is set and holds images, so a missing page below can only mean that
    // saving ended the run early.
    const CliResult result
        = run({ "--set", "Main.LastDir=" + m_samples, "--set", "DirHistory.1=/a", "--save-settings", out });
    EXPECT_EQ(result.Code, 0);
    EXPECT_EQ(result.Out, "");
    EXPECT_FALSE(fs::exists(m_samples + "/images.html"));
    const std::string saved = ScratchDir::readFile(out);
    // The comment and the foreign section stay at the top as they were, and the new sections are
    // added after a blank line.
    EXPECT_EQ(
        saved.rfind("; mine\n[Foreign]\nx=1\n\n[Main]\nOuputFile=images.html\nLastDir=" + m_samples + "\n", 0), 0u)
        << saved;
    StoredSettings expected;
    expected.Options.LastDir = m_samples;
    // The keys in the file count from 1 and the array from 0, so DirHistory.1 is the first entry.
    expected.History[0] = "/a";
    // Reading the file back must give the same settings, which also covers the lines the prefix
    // test above does not reach.
    EXPECT_EQ(loadSettings(out, "/"), expected);
}

TEST_F(CliRunTest, DirectoryWinsOverTheStoredImageDirectory)
{
    // The stored directory is new and empty, so a count of 3 can only come from the directory
    // argument.
    const CliResult result = run({ "--set", "Main.LastDir=" + m_dir.makeDir("other"), "samples" });
    EXPECT_EQ(result.Out, "Count: 3\nimages.html\n");
}

TEST_F(CliRunTest, SettingsThatCannotBeReadOrSavedAreErrors)
{
    // A folder stands where the settings file should be, which fits both cases: it can be neither
    // read as a file nor replaced by one.
    m_dir.makeDir("dir.ini");
    for (const auto& args : { std::vector<std::string> { "--settings", m_dir.path("dir.ini"), "--print-settings" },
             std::vector<std::string> { "--save-settings", m_dir.path("dir.ini") } }) {
        const CliResult result = run(args);
        EXPECT_EQ(result.Code, 2);
        EXPECT_NE(result.Err.find("\"" + m_dir.path("dir.ini") + "\""), std::string::npos) << result.Err;
    }
}

TEST_F(CliRunTest, SavingIntoAReadOnlyFileFailsAndLeavesIt)
{
    const std::string out = m_dir.writeFile("out.ini", "; mine\n");
    // Putting a new file in the place of this one would need write access to the folder only. The
    // save therefore has to look at the mode of the file itself to refuse.
    fs::permissions(out, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const CliResult result = run({ "--save-settings", out });
    EXPECT_EQ(result.Code, 2);
    EXPECT_EQ(result.Err, "lumigal-cli: Cannot save the settings file \"" + out + "\": it is read-only\n");
    EXPECT_EQ(ScratchDir::readFile(out), "; mine\n");
}

// "--settings /dev/null": no settings file, every default. Saving into it stays refused.
TEST_F(CliRunTest, TheNullDeviceIsASettingsFileWithEveryDefault)
{
    // The user's file sets a Column that is not the default. If naming /dev/null did not keep that
    // file out, the printed text would show 5.
    m_dir.makeDir("config");
    m_dir.writeFile("config/Lumigal.Ini", "[Misc]\nColumn=5\n");
    const CliResult printed = run({ "--settings", "/dev/null", "--print-settings" });
    StoredSettings expected;
    expected.Options.LastDir = m_dir.root();
    EXPECT_EQ(printed.Code, 0) << printed.Err;
    EXPECT_EQ(printed.Out, settingsFileText(expected));
    EXPECT_EQ(printed.Err, "");

    const CliResult ran = run({ "--settings=/dev/null", m_samples });
    EXPECT_EQ(ran.Code, 0) << ran.Err;
    EXPECT_EQ(ran.Out, "Count: 3\nimages.html\n");

    // Reading from the device is accepted, so exit code 2 here comes from the save alone.
    const CliResult saved = run({ "--settings", "/dev/null", "--save-settings", "/dev/null" });
    EXPECT_EQ(saved.Code, 2);
    EXPECT_EQ(
        saved.Err, "lumigal-cli: Cannot save the settings file \"/dev/null\": it is a device, not a regular file\n");
}

TEST_F(CliRunTest, OutputThatCannotBeWrittenIsAnError)
{
    std::ostringstream out;
    std::ostringstream err;
    // A stream with badbit set refuses what is written to it, much like a full disk or a closed
    // pipe. It is set before the call, and errors go to a second stream that still works.
    out.setstate(std::ios::badbit);
    // This calls runCli itself because the test has to supply its own broken output stream.
    EXPECT_EQ(runCli({ "--print-settings" }, out, err, m_env), 2);
    EXPECT_EQ(err.str(), "lumigal-cli: cannot write the output\n");
}

struct InsteadCase {
    const char* Name;
    std::vector<std::string> Args; ///< before the image folder
    std::string Instead; ///< what each warning says the pages show instead of a thumbnail
};

// GoogleTest finds this function through the namespace of the type and prints the name in a
// failure, instead of the bytes of the object.
void PrintTo(const InsteadCase& c, std::ostream* os)
{
    *os << c.Name;
}

class CliWarningTest : public CliFixture, public ::testing::TestWithParam<InsteadCase> { };

// A site links nothing outside its folder, so an image without a thumbnail has no picture there.
TEST_P(CliWarningTest, SaysWhatThePagesShowOfAnImageWithoutAThumbnail)
{
    const std::string pics = m_dir.makeDir("pics");
    // One image has content that cannot be decoded, and the other is a link that leads out of the
    // folder. They take different ways to the same result, a warning and no thumbnail.
    m_dir.writeFile("pics/bad.jpg", "no image");
    m_dir.writeFile("secret/s.jpg", "no image");
    m_dir.makeSymlink(m_dir.path("secret/s.jpg"), "pics/linked.jpg");
    // The parameter is constant and shared, so its arguments are copied before the directory is
    // added at the end.
    std::vector<std::string> args = GetParam().Args;
    args.push_back(pics);
    const CliResult result = run(args);
    // Images without a thumbnail cause warnings only; the run still counts as a success.
    EXPECT_EQ(result.Code, 0) << result.Err;
    EXPECT_EQ(result.Err,
        "lumigal-cli: warning: cannot read the image \"" + pics + "/bad.jpg\"; " + GetParam().Instead
            + "\nlumigal-cli: warning: the image \"" + pics
            + "/linked.jpg\" links outside the image directory, so it was not read; " + GetParam().Instead + "\n");
}

// Both runs see the same two images and differ only in the end of the warning, since a site has
// nothing to show for such an image while a plain page still shows the image itself. The names
// make up the test names, so they may contain only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Runs, CliWarningTest,
    ::testing::Values(InsteadCase { "Thumbnails", { "--thumbnails" }, "its cell shows the image without a thumbnail" },
        InsteadCase { "Site", { "--site", "out" }, "the site shows no picture of it" }),
    [](const auto& paramInfo) { return std::string(paramInfo.param.Name); });

} // namespace
} // namespace lumigal::cli
