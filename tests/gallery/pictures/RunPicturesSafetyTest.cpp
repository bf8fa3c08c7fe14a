// SPDX-License-Identifier: MIT
// A run with thumbnails never writes through a link or over a file it did not make, never finds
// thumbnails as images however their folder is named, never decodes a linked file from outside
// the images, and holds its thumbnail folder until its pages are written.
#include "ScratchDir.h"
#include "TestImages.h"
#include "gallery/run/CreateGallery.h"
#include "thumbnails/ThumbnailMaker.h"

#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lumigal {
namespace {

using test::ScratchDir;
namespace fs = std::filesystem;

class GalleryThumbnailsSafety : public testing::Test {
protected:
    void SetUp() override
    {
        tree.makeDir("pics/sub");
        test::writeTestImage(tree.path("pics/a b.jpg"), 400, 200);
        test::writeTestImage(tree.path("pics/sub/c.png"), 100, 300);
        tree.writeFile("pics/bad.jpg", "no image");
        options.LastDir = tree.path("pics");
        options.IncludeSubDirs = true;
        options.UsePreview = true;
        options.Thumbnails.Create = true;
        options.Thumbnails.Size = 100;
    }

    // Every entry below the scratch folder: a file's bytes, a link's target, a folder's mark.
    std::map<std::string, std::string> snapshot() const
    {
        std::map<std::string, std::string> entries;
        for (const auto& entry : fs::recursive_directory_iterator(tree.root())) {
            const std::string relative = fs::relative(entry.path(), tree.root()).string();
            if (entry.is_symlink())
                entries[relative] = "-> " + fs::read_symlink(entry.path()).string();
            else if (entry.is_directory())
                entries[relative] = "folder";
            else
                entries[relative] = ScratchDir::readFile(entry.path().string());
        }
        return entries;
    }

    // The number of images the run found.
    std::int64_t countedRun()
    {
        std::int64_t count = -1;
        GalleryCallbacks callbacks;
        callbacks.CountKnown = [&](std::int64_t total) { count = total; };
        createGallery(options, callbacks);
        return count;
    }

    ScratchDir tree;
    GalleryOptions options;
};

// A thumbnail folder (or something in it) that is not the run's own to write: the run stops
// with a message naming it before anything is written, wherever it would have gone.
struct RefusalCase {
    const char* Name;
    std::function<void(ScratchDir&, GalleryOptions&)> Arrange;
    const char* Message;
};

class GalleryThumbnailsRefusalTest : public GalleryThumbnailsSafety,
                                     public testing::WithParamInterface<RefusalCase> { };

TEST_P(GalleryThumbnailsRefusalTest, WritesNothingAndNamesWhatIsInTheWay)
{
    GetParam().Arrange(tree, options);
    const auto before = snapshot();
    try {
        createGallery(options);
        ADD_FAILURE() << "the run went on";
    } catch (const Error& error) {
        EXPECT_NE(std::string(error.what()).find(GetParam().Message), std::string::npos) << error.what();
    }
    EXPECT_EQ(snapshot(), before);
}

const RefusalCase RefusalCases[] = {
    { "ASubfolderLinkedOutside",
        [](ScratchDir& tree, GalleryOptions&) {
            tree.writeFile("elsewhere/c.png", "precious");
            tree.makeDir("pics/thumbs");
            tree.makeSymlink(tree.path("elsewhere"), "pics/thumbs/sub");
        },
        "thumbs/sub\": it is a symbolic link" },
    { "AThumbnailLinkedOutside",
        [](ScratchDir& tree, GalleryOptions&) {
            tree.writeFile("elsewhere/c.png", "precious");
            tree.makeDir("pics/thumbs/sub");
            tree.makeSymlink(tree.path("elsewhere/c.png"), "pics/thumbs/sub/c.png");
        },
        "thumbs/sub/c.png\" is in the way of a thumbnail" },
    { "AFolderThatIsALink",
        [](ScratchDir& tree, GalleryOptions&) { tree.makeSymlink(tree.path("pics/sub"), "pics/thumbs"); },
        "thumbs\" is a symbolic link" },
    // The photo lies at the name of the last thumbnail: the first one is not written either.
    { "AFolderHoldingAPhoto",
        [](ScratchDir& tree, GalleryOptions& options) {
            tree.writeFile("pics/holiday/sub/c.png", "a photo");
            options.Thumbnails.Folder = "holiday";
        },
        "holiday/sub/c.png\" is in the way of a thumbnail" },
    { "AFolderAtTheFirstPagesName",
        [](ScratchDir&, GalleryOptions& options) { options.Thumbnails.Folder = "images.html"; },
        "would take the place of the page \"images.html\"" },
    { "AFolderAtALaterPagesName",
        [](ScratchDir&, GalleryOptions& options) {
            options.UseAmount = true;
            options.Amount = 1;
            options.Thumbnails.Folder = "images_2.html/small";
        },
        "would take the place of the page \"images_2.html\"" },
    { "AFolderAtAFilesName",
        [](ScratchDir& tree, GalleryOptions& options) {
            tree.writeFile("pics/notes.txt", "notes");
            options.Thumbnails.Folder = "notes.txt";
        },
        "notes.txt\" is not a folder" },
};

INSTANTIATE_TEST_SUITE_P(Cases, GalleryThumbnailsRefusalTest, testing::ValuesIn(RefusalCases),
    [](const testing::TestParamInfo<RefusalCase>& paramInfo) { return std::string(paramInfo.param.Name); });

// A second run finds the images the first one found, however its thumbnail folder is named.
struct RerunCase {
    const char* Name;
    std::function<void(ScratchDir&, GalleryOptions&)> Change;
};

class GalleryThumbnailsRerunTest : public GalleryThumbnailsSafety, public testing::WithParamInterface<RerunCase> { };

TEST_P(GalleryThumbnailsRerunTest, NeverFindsThumbnailsAsImages)
{
    ASSERT_EQ(countedRun(), 3);
    ASSERT_TRUE(fs::exists(tree.path("pics/thumbs/a b.jpg")));
    GetParam().Change(tree, options);
    EXPECT_EQ(countedRun(), 3);
}

const RerunCase RerunCases[] = {
    { "PagesMovedOutOfTheImages",
        [](ScratchDir& tree, GalleryOptions& options) {
            tree.makeDir("out");
            options.OutputFile = tree.path("out/images.html");
        } },
    { "PagesReachedThroughALink",
        [](ScratchDir& tree, GalleryOptions& options) {
            tree.makeSymlink(tree.path("pics"), "alias");
            options.OutputFile = tree.path("alias/images.html");
        } },
    { "FolderNamedThroughALink",
        [](ScratchDir& tree, GalleryOptions& options) {
            tree.makeSymlink(tree.path("pics"), "alias");
            options.Thumbnails.Folder = "../alias/thumbs";
        } },
};

INSTANTIATE_TEST_SUITE_P(Cases, GalleryThumbnailsRerunTest, testing::ValuesIn(RerunCases),
    [](const testing::TestParamInfo<RerunCase>& paramInfo) { return std::string(paramInfo.param.Name); });

// An image that is a link is decoded only when the file it leads to lies in the image folder.
struct LinkCase {
    const char* Name;
    const char* Target; ///< relative to the scratch folder, or (starting with "..") the link text
    bool Decoded;
};

class GalleryThumbnailsLinkTest : public GalleryThumbnailsSafety, public testing::WithParamInterface<LinkCase> { };

TEST_P(GalleryThumbnailsLinkTest, DecodesOnlyLinksThatStayInTheImageFolder)
{
    tree.makeDir("secret");
    test::writeTestImage(tree.path("secret/private.jpg"), 40, 40);
    ASSERT_EQ(chmod(tree.path("secret/private.jpg").c_str(), 0600), 0);
    test::writeTestImage(tree.path("pics/sub/inner.jpg"), 40, 40);
    tree.makeSymlink(tree.path("secret"), "pics/door");
    const std::string target = GetParam().Target;
    tree.makeSymlink(target.starts_with("..") ? target : tree.path(target), "pics/linked.jpg");

    const GalleryResult result = createGallery(options);
    const std::string page = tree.read("pics/images.html");
    EXPECT_EQ(result.Unreadable, std::vector<std::string> { tree.path("pics/bad.jpg") });
    if (GetParam().Decoded) {
        EXPECT_TRUE(result.LinkedOutside.empty());
        EXPECT_NE(page.find("<img src=\"thumbs/linked.jpg\" width=40 height=40"), std::string::npos) << page;
    } else {
        EXPECT_EQ(result.LinkedOutside, std::vector<std::string> { tree.path("pics/linked.jpg") });
        EXPECT_FALSE(fs::exists(tree.path("pics/thumbs/linked.jpg")));
        EXPECT_NE(page.find("<A HREF=\"linked.jpg\">\r\n      <img src=\"linked.jpg\" BORDER"), std::string::npos)
            << page;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, GalleryThumbnailsLinkTest,
    testing::Values(LinkCase { "ToAFileOutside", "secret/private.jpg", false },
        LinkCase { "RelativeToAFileOutside", "../secret/private.jpg", false },
        LinkCase { "ThroughALinkedFolderOutside", "pics/door/private.jpg", false },
        LinkCase { "ToAFileInside", "pics/sub/inner.jpg", true }),
    [](const testing::TestParamInfo<LinkCase>& paramInfo) { return std::string(paramInfo.param.Name); });

// True when another process could lock folder now.
bool lockableByAnother(const std::string& folder)
{
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool locked = fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) == 0;
    if (fd >= 0)
        close(fd);
    return locked;
}

// The thumbnail folder stays locked until the pages showing its thumbnails are written, also
// when it is the pages' own folder (which must not wait for its own lock).
struct LockCase {
    const char* Name;
    const char* Folder;
    const char* OutputFile; ///< relative to the scratch folder; empty: the default
    const char* Locked; ///< the thumbnail folder, relative to the scratch folder
};

class GalleryThumbnailsLockTest : public GalleryThumbnailsSafety, public testing::WithParamInterface<LockCase> { };

TEST_P(GalleryThumbnailsLockTest, HoldsTheFolderUntilThePagesAreWritten)
{
    const LockCase& c = GetParam();
    options.Thumbnails.Folder = c.Folder;
    if (*c.OutputFile) {
        tree.makeDir(fs::path(c.OutputFile).parent_path().string());
        options.OutputFile = tree.path(c.OutputFile);
    }
    std::vector<bool> lockedWhileWriting;
    GalleryCallbacks callbacks;
    callbacks.PageWritten
        = [&](const std::string&) { lockedWhileWriting.push_back(!lockableByAnother(tree.path(c.Locked))); };
    createGallery(options, callbacks);
    EXPECT_EQ(lockedWhileWriting, std::vector<bool> { true });
    EXPECT_TRUE(lockableByAnother(tree.path(c.Locked)));
}

INSTANTIATE_TEST_SUITE_P(Cases, GalleryThumbnailsLockTest,
    testing::Values(LockCase { "AFolderOfItsOwn", "thumbs", "", "pics/thumbs" },
        LockCase { "AFolderSharedOutside", "../shared", "", "shared" },
        LockCase { "ThePagesOwnFolder", ".", "out/index.html", "out" }),
    [](const testing::TestParamInfo<LockCase>& paramInfo) { return std::string(paramInfo.param.Name); });

// An image that links outside for a run gets no thumbnail then, but the one made before stays
// the program's: the run after the image is back replaces it rather than finding it in its way.
TEST_F(GalleryThumbnailsSafety, AThumbnailOfAnImageThatLinkedOutsideForARunStaysTheRuns)
{
    createGallery(options);
    test::writeTestImage(tree.makeDir("outside") + "/c.png", 100, 300);
    fs::rename(tree.path("pics/sub/c.png"), tree.path("c.png"));
    tree.makeSymlink(tree.path("outside/c.png"), "pics/sub/c.png");
    EXPECT_EQ(createGallery(options).LinkedOutside, std::vector<std::string> { tree.path("pics/sub/c.png") });
    fs::remove(tree.path("pics/sub/c.png"));
    fs::rename(tree.path("c.png"), tree.path("pics/sub/c.png"));
    EXPECT_NO_THROW(createGallery(options));
}

TEST_F(GalleryThumbnailsSafety, AThumbnailFolderInUseStopsTheRunBeforeAnyPage)
{
    tree.makeDir("shared");
    options.Thumbnails.Folder = "../shared";
    const int other = open(tree.path("shared").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_EQ(flock(other, LOCK_EX | LOCK_NB), 0);
    try {
        createGallery(options);
        ADD_FAILURE() << "two runs wrote into one thumbnail folder";
    } catch (const Error& error) {
        EXPECT_NE(std::string(error.what()).find("Another run is writing in \"" + tree.path("shared") + "\""),
            std::string::npos)
            << error.what();
    }
    close(other);
    EXPECT_FALSE(fs::exists(tree.path("pics/images.html")));
    EXPECT_TRUE(tree.list("shared").empty());
}

// A GIF's thumbnail takes ".png" after its name; a name too long for that gets a short one.
class GalleryThumbnailsNameTest : public GalleryThumbnailsSafety, public testing::WithParamInterface<std::size_t> { };

TEST_P(GalleryThumbnailsNameTest, AGifNameUpToTheLimitGetsAThumbnail)
{
    const std::string name = std::string(GetParam() - 4, 'g') + ".gif";
    test::writeTestImage(tree.path("pics/" + name), 60, 30);
    const GalleryResult result = createGallery(options);
    const std::string thumbnail = thumbnailRelativePath(name, ImageEncoding::Png);
    EXPECT_LE(thumbnail.size(), MaxThumbnailNameLength);
    EXPECT_TRUE(fs::is_regular_file(tree.path("pics/thumbs/" + thumbnail))) << thumbnail;
    EXPECT_NE(tree.read("pics/images.html").find("<img src=\"thumbs/" + thumbnail + "\" width=60 height=30"),
        std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(NameLengths, GalleryThumbnailsNameTest, testing::Values(251u, 252u, 255u),
    [](const testing::TestParamInfo<std::size_t>& paramInfo) { return "Bytes" + std::to_string(paramInfo.param); });

} // namespace
} // namespace lumigal
