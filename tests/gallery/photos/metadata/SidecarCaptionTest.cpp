// SPDX-License-Identifier: MIT
#include "ScratchDir.h"

#include "common/FolderHandle.h"
#include "gallery/photos/metadata/SidecarCaption.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace lumigal;
using lumigal::test::ScratchDir;

namespace {

// The raw text of a caption file and the title and description it must give.
struct ParseCase {
    const char* Name;
    std::string Text;
    PhotoCaption Caption;
};

class CaptionText : public testing::TestWithParam<ParseCase> { };

TEST_P(CaptionText, GivesTitleAndDescription)
{
    EXPECT_EQ(parseCaptionText(GetParam().Text), GetParam().Caption);
}

// The first line, trimmed, is the title. The other lines are trimmed, blank ones dropped, and the
// rest joined by single line breaks, so "first line", a blank line and "second line" give two
// lines. A blank first line leaves the title empty instead of moving the next line up. Markup
// comes back unescaped.
INSTANTIATE_TEST_SUITE_P(Cases, CaptionText,
    testing::Values(ParseCase { "Empty", "", {} }, ParseCase { "OnlyBlanks", " \t\r\n \n", {} },
        ParseCase { "TitleOnly", "Harbour at dawn\n", { "Harbour at dawn", "" } },
        ParseCase { "TitleAndLines", "  Title \r\nfirst line\r\n\r\n  second line  \r\n",
            { "Title", "first line\nsecond line" } },
        ParseCase { "DescriptionWithoutTitle", "\nonly words", { "", "only words" } },
        ParseCase { "ByteOrderMarkDropped",
            "\xEF\xBB\xBFM\xC3\xBC"
            "de\n\xE6\xBC\xA2\xE5\xAD\x97 \xE2\x82\xAC",
            { "M\xC3\xBC"
              "de",
                "\xE6\xBC\xA2\xE5\xAD\x97 \xE2\x82\xAC" } },
        ParseCase { "MarkupKeptAsText", "<script>alert(1)</script>", { "<script>alert(1)</script>", "" } }),
    [](const testing::TestParamInfo<ParseCase>& paramInfo) { return std::string(paramInfo.param.Name); });

struct PathCase {
    const char* Name;
    const char* Photo;
    const char* Sidecar;
};

class SidecarPath : public testing::TestWithParam<PathCase> { };

TEST_P(SidecarPath, ReplacesTheLastExtension)
{
    EXPECT_EQ(sidecarPath(GetParam().Photo), GetParam().Sidecar);
}

// Only a dot inside the file name starts an extension. The dot in "/p.d/a" belongs to the folder
// and the one in ".jpg" begins the name, so both get ".txt" appended.
INSTANTIATE_TEST_SUITE_P(Cases, SidecarPath,
    testing::Values(PathCase { "Plain", "/p/IMG_1.jpg", "/p/IMG_1.txt" },
        PathCase { "TwoDots", "/p/a.b.JPEG", "/p/a.b.txt" }, PathCase { "DotInFolder", "/p.d/a", "/p.d/a.txt" },
        PathCase { "HiddenNameKept", "/p/.jpg", "/p/.jpg.txt" }),
    [](const testing::TestParamInfo<PathCase>& paramInfo) { return std::string(paramInfo.param.Name); });

class SidecarReading : public testing::Test {
protected:
    // Puts the text beside the photo as its caption file, replacing an earlier one, and reads it
    // back.
    SidecarCaption readFor(const std::string& text)
    {
        tree.writeFile("a.txt", text);
        return readSidecarCaption(photo);
    }

    ScratchDir tree;
    // Must stay declared after tree, which makes the file while the members are being initialized.
    const std::string photo = tree.makeFile("a.jpg");
};

// Having no caption file is the normal case, so it gives no warning either.
TEST_F(SidecarReading, NoFileNoCaptionAndNoWarning)
{
    const SidecarCaption read = readSidecarCaption(photo);
    EXPECT_FALSE(read.Caption);
    EXPECT_FALSE(read.Warning);
}

TEST_F(SidecarReading, ReadsTitleAndDescription)
{
    const SidecarCaption read = readFor("T\xC3\xBCtel\nWords");
    ASSERT_TRUE(read.Caption);
    EXPECT_EQ(*read.Caption, (PhotoCaption { "T\xC3\xBCtel", "Words" }));
    EXPECT_FALSE(read.Warning);
}

TEST_F(SidecarReading, InvalidUtf8IsRefusedWithAWarningNamingThePhoto)
{
    const SidecarCaption read = readFor("Caf\xE9 au lait");
    EXPECT_FALSE(read.Caption);
    // The text is refused whole, not repaired. Comparing the optional with a string also fails if
    // there is no warning.
    EXPECT_EQ(read.Warning, "the caption file of the image \"" + photo + "\" is not UTF-8 text; it was not used");
}

TEST_F(SidecarReading, AHugeFileGivesItsStartCutBetweenCharacters)
{
    // The euro sign's three bytes straddle the limit, so it is dropped whole.
    std::string text = "Title\n" + std::string(MaxSidecarBytes - 7, 'x') + "\xE2\x82\xAC" + std::string(100000, 'y');
    // The title line takes 6 bytes and the x's bring it to one below the limit, so only the first
    // byte of the euro sign fits. Unlike invalid text, a long one is still used, with a warning.
    const SidecarCaption read = readFor(text);
    ASSERT_TRUE(read.Caption);
    EXPECT_EQ(read.Caption->Title, "Title");
    EXPECT_EQ(read.Caption->Description, std::string(MaxSidecarBytes - 7, 'x'));
    EXPECT_EQ(
        read.Warning, "the caption file of the image \"" + photo + "\" is longer than 64 KiB; only its start was used");
}

// Title line and description add up to exactly the limit, which must not count as too long.
TEST_F(SidecarReading, AFileOfExactlyTheLimitIsReadWhole)
{
    const SidecarCaption read = readFor("T\n" + std::string(MaxSidecarBytes - 2, 'x'));
    ASSERT_TRUE(read.Caption);
    EXPECT_EQ(read.Caption->Description.size(), MaxSidecarBytes - 2);
    EXPECT_FALSE(read.Warning);
}

// The reserved names are compared with their case, so "Index.jpg" may have a caption of its own.
// The test needs a file system that tells index.txt from Index.txt.
TEST_F(SidecarReading, TheAlbumsDescriptionIsNoPhotosCaption)
{
    tree.writeFile("index.txt", "Holiday\nThe whole album");
    tree.writeFile("README.txt", "Read me\nAbout the album");
    tree.writeFile("Index.txt", "Own words");
    for (const char* name : { "index.jpg", "index.JPEG", "README.png" })
        EXPECT_FALSE(readSidecarCaption(tree.makeFile(name)).Caption) << name;
    // Another name that only looks alike is a photo's own.
    EXPECT_TRUE(readSidecarCaption(tree.makeFile("Index.jpg")).Caption);
    // Both album texts are present, and index.txt is the one taken.
    const SidecarCaption album = readFolderCaption(FolderHandle::open(tree.root(), false), "");
    ASSERT_TRUE(album.Caption);
    EXPECT_EQ(album.Caption->Title, "Holiday");
}

TEST_F(SidecarReading, NeitherALinkNorAFifoNorAFolderIsRead)
{
    // The link's target is a readable text, so an empty result shows that the link was not
    // followed.
    const std::string secret = tree.writeFile("secret", "private words");
    tree.makeSymlink(secret, "a.txt");
    EXPECT_FALSE(readSidecarCaption(photo).Caption);

    const std::string fifoPhoto = tree.makeFile("f.jpg");
    // Opening a FIFO that has no writer normally blocks, so a plain open for reading would hang
    // the test here.
    ASSERT_EQ(::mkfifo(tree.path("f.txt").c_str(), 0600), 0);
    const SidecarCaption fifo = readSidecarCaption(fifoPhoto);
    EXPECT_FALSE(fifo.Caption);
    EXPECT_FALSE(fifo.Warning);

    const std::string folderPhoto = tree.makeFile("d.jpg");
    tree.makeDir("d.txt");
    EXPECT_FALSE(readSidecarCaption(folderPhoto).Caption);
}

} // namespace
