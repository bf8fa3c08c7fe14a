// SPDX-License-Identifier: MIT
#include "settings/IniFile.h"

#include "ScratchDir.h"
#include "common/Error.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

namespace lumigal {
namespace {

using test::ScratchDir;

// Checks how IniFile reads, edits and saves settings text. The read tests parse a literal and
// query it, the table of write cases compares the whole text after one write, and the save tests
// use real files in a ScratchDir. Together they expect a document that keeps the bytes it was
// given and changes only the line of the key written. The last test also lowers the process's
// file-size limit, and puts it back before it reads the results.
TEST(IniFileReadTest, MatchesSectionsAndKeysWithoutRegardToCase)
{
    // Blanks around a value do not belong to it: "ouputfile = gallery.html " reads as
    // "gallery.html".
    const IniFile ini = IniFile::parse("[main]\nouputfile = gallery.html \n[MISC]\nCOLUMN=3\n");
    EXPECT_EQ(ini.readString("Main", "OuputFile", "x"), "gallery.html");
    EXPECT_EQ(ini.readInteger("Misc", "Column", 1), 3);
}

TEST(IniFileReadTest, PresentEmptyValueIsEmptyWhileMissingKeyGivesTheDefault)
{
    const IniFile ini = IniFile::parse("[Misc]\nPageCaption=\n");
    EXPECT_EQ(ini.readString("Misc", "PageCaption", "Images:"), "");
    EXPECT_EQ(ini.readString("Misc", "Other", "Images:"), "Images:");
    EXPECT_EQ(ini.readString("Nowhere", "PageCaption", "Images:"), "Images:");
}

TEST(IniFileReadTest, FirstOccurrenceOfAKeyCounts)
{
    // "[A]" and "[a]" name one section in two places. The first k gives 1, yet the search goes on
    // into the second place for a key the first lacks, so only gives 5.
    const IniFile ini = IniFile::parse("[A]\nk=1\nk=2\n[B]\nx=3\n[a]\nk=4\nonly=5\n");
    EXPECT_EQ(ini.readInteger("A", "k", 0), 1);
    EXPECT_EQ(ini.readInteger("A", "only", 0), 5);
}

TEST(IniFileReadTest, IgnoresCommentsKeysBeforeAnySectionAndLinesWithoutEquals)
{
    // Only the last line counts, in spite of its leading blanks; the default -1 would show that
    // nothing matched.
    const IniFile ini = IniFile::parse("k=0\n[A]\n;k=1\nk\n  k = 2\n");
    EXPECT_EQ(ini.readInteger("A", "k", -1), 2);
}

TEST(IniFileReadTest, ReadsCrLfAndLfLinesAndStopsALineAtNul)
{
    // The length must be given because the literal holds a NUL. What follows the NUL on its line
    // is dropped, "[B]" included, so c=z still belongs to A.
    const IniFile ini = IniFile::parse(std::string("[A]\r\na=x\r\nb=y\0[B]\nc=z\n", 22));
    EXPECT_EQ(ini.readString("A", "a", ""), "x");
    EXPECT_EQ(ini.readString("A", "b", ""), "y");
    EXPECT_EQ(ini.readString("A", "c", ""), "z");
    EXPECT_FALSE(ini.readText("B", "c"));
}

TEST(IniFileReadTest, SkipsAByteOrderMarkAndKeepsIt)
{
    // Were the mark taken as part of the first line, "[A]" would not be seen as a section and k
    // would give 0.
    IniFile ini = IniFile::parse("\xEF\xBB\xBF[A]\nk=1\n");
    EXPECT_EQ(ini.readInteger("A", "k", 0), 1);
    ini.write("A", "k", "2");
    EXPECT_EQ(ini.toString(), "\xEF\xBB\xBF[A]\nk=2\n");
}

TEST(IniFileReadTest, FlagsAreNumbers)
{
    // Any number but 0 is true. A word is no number, so the default comes back, whichever it is.
    const IniFile ini = IniFile::parse("[P]\ntwo=2\nzero=0\nword=yes\n");
    EXPECT_TRUE(ini.readBool("P", "two", false));
    EXPECT_FALSE(ini.readBool("P", "zero", true));
    EXPECT_TRUE(ini.readBool("P", "word", true));
    EXPECT_FALSE(ini.readBool("P", "word", false));
}

struct WriteCase {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* Name;
    std::string Before;
    std::string Section;
    std::string Key;
    std::string Value;
    std::string After;
};

// GoogleTest finds this by argument-dependent lookup; without it a failure would print the raw
// bytes of the struct.
void PrintTo(const WriteCase& c, std::ostream* os)
{
    *os << c.Name;
}

class IniFileWriteTest : public ::testing::TestWithParam<WriteCase> { };

TEST_P(IniFileWriteTest, ChangesOnlyTheKeyWritten)
{
    const WriteCase& c = GetParam();
    IniFile ini = IniFile::parse(c.Before);
    ini.write(c.Section, c.Key, c.Value);
    EXPECT_EQ(ini.toString(), c.After);
}

// A replaced line takes the written spelling without blanks: "K = old" becomes "k=new". A new key
// goes below the last key of its section, or right below the header when there is none, and so
// stays above a comment that introduces the next section. A new section is set off by a blank line
// unless the file is empty. Line breaks in a value become blanks, since otherwise the value could
// start a section of its own.
INSTANTIATE_TEST_SUITE_P(Cases, IniFileWriteTest,
    ::testing::Values(WriteCase { "ExistingKeyReplacedInPlace", "; mine\n[A]\nx=1\nK = old\ny=2\n", "a", "k", "new",
                          "; mine\n[A]\nx=1\nk=new\ny=2\n" },
        WriteCase { "NewKeyAfterTheLastKeyOfItsSection", "[A]\nx=1\n\n; about B\n[B]\ny=2\n", "A", "k", "v",
            "[A]\nx=1\nk=v\n\n; about B\n[B]\ny=2\n" },
        WriteCase { "NewKeyInSectionWithoutKeys", "[A]\n; note\n", "A", "k", "v", "[A]\nk=v\n; note\n" },
        WriteCase { "NewSectionAtTheEnd", "[A]\nx=1\n", "B", "k", "v", "[A]\nx=1\n\n[B]\nk=v\n" },
        WriteCase { "NewSectionAfterALastLineWithoutLineEnd", "[A]\nx=1", "B", "k", "v", "[A]\nx=1\n\n[B]\nk=v\n" },
        WriteCase { "NewSectionInEmptyFile", "", "B", "k", "v", "[B]\nk=v\n" },
        WriteCase { "NewSectionAfterTextWithoutSections", "just text\n", "B", "k", "v", "just text\n\n[B]\nk=v\n" },
        WriteCase { "CrLfFileKeepsCrLf", "[A]\r\nx=1\r\n", "A", "k", "v", "[A]\r\nx=1\r\nk=v\r\n" },
        WriteCase { "CrOnlyFileKeepsCrAndItsKeys", "[A]\rx=1\rk=old\r", "A", "k", "v", "[A]\rx=1\rk=v\r" },
        WriteCase { "CrOnlyFileGetsNewKeysWithCr", "[A]\rx=1\r", "A", "k", "v", "[A]\rx=1\rk=v\r" },
        WriteCase { "FirstOfDuplicateKeysReplaced", "[A]\nk=1\nk=2\n", "A", "k", "3", "[A]\nk=3\nk=2\n" },
        WriteCase { "LineBreaksInValueBecomeBlanks", "[A]\n", "A", "k", "a\n[B]\nx=1", "[A]\nk=a [B] x=1\n" }),
    [](const auto& paramInfo) { return paramInfo.param.Name; });

TEST(IniFileTest, UnchangedDocumentKeepsEveryByte)
{
    // The fixed seed gives the same bytes on every run, so a failure can be repeated.
    std::mt19937 random(7);
    std::string binary(4096, '\0');
    for (char& c : binary)
        c = static_cast<char>(random());
    for (const std::string& text : { std::string("[A]\r\nk=v\n\n;c\n[B]\nno end"), binary })
        EXPECT_EQ(IniFile::parse(text).toString(), text);
}

TEST(IniFileTest, BadInputNeverBreaksReadingOrWriting)
{
    std::mt19937 random(11);
    std::string binary(1 << 16, '\0');
    // About a quarter of the bytes are drawn from the four that give a file its structure, so that
    // sections, keys and line ends turn up often among the noise.
    for (char& c : binary)
        c = static_cast<char>(random() % 4 == 0 ? "[]=\n"[random() % 4] : static_cast<char>(random()));
    // A value of 3 MiB, then a header of 1 MiB that is never closed.
    const std::string megabyteLine = "[A]\nk=" + std::string(3 << 20, 'x') + "\n[" + std::string(1 << 20, 'y');
    const char nulBytes[] = "[[[]]]===\n\0\0\0=\0"; // and the NUL that ends it
    for (const std::string& text : { binary, megabyteLine, std::string(nulBytes, sizeof nulBytes) }) {
        IniFile ini = IniFile::parse(text);
        (void)ini.readString("A", "k", "");
        ini.write("A", "k", "v");
        // Parsing the written text again shows that the new key can be found whatever surrounds
        // it.
        EXPECT_EQ(IniFile::parse(ini.toString()).readString("A", "k", ""), "v");
    }
    // readString cuts a long value: of 3145728 characters 1023 come back.
    EXPECT_EQ(IniFile::parse(megabyteLine).readString("A", "k", "").size(), 1023u);
}

TEST(IniFileTest, LoadingAMissingFileGivesAnEmptyDocument)
{
    ScratchDir dir;
    EXPECT_EQ(IniFile::load(dir.path("none.ini")).toString(), "");
    // A missing folder counts as a missing file and raises no error either.
    EXPECT_EQ(IniFile::load(dir.path("none/deeper.ini")).toString(), "");
}

TEST(IniFileTest, LoadingADirectoryNamesTheFile)
{
    ScratchDir dir;
    try {
        IniFile::load(dir.root());
        // Reached only when load does not throw; an exception of another type is not caught here
        // and fails the test too.
        FAIL() << "no error";
    } catch (const SettingsError& error) {
        EXPECT_NE(std::string(error.what()).find(dir.root()), std::string::npos) << error.what();
    }
}

TEST(IniFileSaveTest, ReplacesTheFileKeepingItsModeAndLeavesNoTemporaryFile)
{
    ScratchDir dir;
    const std::string path = dir.writeFile("s.ini", "[A]\nk=1\n");
    ::chmod(path.c_str(), 0640);
    IniFile ini = IniFile::load(path);
    ini.write("A", "k", "2");
    ini.save(path);
    EXPECT_EQ(ScratchDir::readFile(path), "[A]\nk=2\n");
    struct stat info { };
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    // The mask drops the file type from st_mode and leaves the permission bits.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    // One entry means that s.ini is alone in the folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.root()), {}), 1);
}

TEST(IniFileSaveTest, FollowsASymbolicLinkAndCreatesMissingDirectories)
{
    ScratchDir dir;
    dir.makeDir("real");
    const std::string real = dir.writeFile("real/s.ini", "[A]\n");
    std::filesystem::create_symlink(real, dir.path("link.ini"));
    IniFile ini;
    ini.write("A", "k", "v");
    ini.save(dir.path("link.ini"));
    // The link itself must survive: renaming a new file onto its path would replace the link and
    // leave the real file as it was.
    EXPECT_TRUE(std::filesystem::is_symlink(dir.path("link.ini")));
    EXPECT_EQ(ScratchDir::readFile(real), "[A]\nk=v\n");
    ini.save(dir.path("new/deeper/s.ini"));
    EXPECT_EQ(ScratchDir::readFile(dir.path("new/deeper/s.ini")), "[A]\nk=v\n");
}

TEST(IniFileSaveTest, FailedSaveKeepsTheOldFileAndNamesIt)
{
    ScratchDir dir;
    const std::string old = "[A]\nk=old\n";
    const std::string path = dir.writeFile("s.ini", old);
    IniFile ini = IniFile::load(path);
    // Far more than the 4096 bytes allowed below. Going over the limit raises SIGXFSZ, which would
    // end the process if it were not ignored; ignored, it lets the write return an error.
    ini.write("A", "k", std::string(100000, 'n'));

    // A file-size limit makes the write fail half-way, even for root.
    ::signal(SIGXFSZ, SIG_IGN);
    rlimit saved {};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    // Only the soft limit is lowered. The hard limit stays, so that the old value can be set again
    // without privileges.
    rlimit small = saved;
    small.rlim_cur = 4096;
    ::setrlimit(RLIMIT_FSIZE, &small);
    try {
        ini.save(path);
        // Not FAIL, which would return at once and leave the small limit in force for later tests.
        ADD_FAILURE() << "no error";
    } catch (const SettingsError& error) {
        EXPECT_NE(std::string(error.what()).find("\"" + path + "\""), std::string::npos) << error.what();
    }
    ::setrlimit(RLIMIT_FSIZE, &saved);
    EXPECT_EQ(ScratchDir::readFile(path), old);
    // The half-written data must not stay behind under another name.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.root()), {}), 1);
}

} // namespace
} // namespace lumigal
