// SPDX-License-Identifier: MIT
// A site run reads every photo and caption file below the image folder: a photo or folder that
// links outside it, from the start or swapped in at any moment of the run, gives neither pixels,
// nor words, nor an original, and is named as linked outside; a link inside still counts as its
// file.
#include "FifoWatchdog.h"
#include "MetadataValuesByKey.h"
#include "ScratchDir.h"
#include "TestImages.h"
#include "gallery/photos/metadata/MetadataCache.h"
#include "gallery/run/CreateGallery.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace lumigal {
namespace {

using test::ScratchDir;
namespace fs = std::filesystem;

// A photo of width x height at relative in tree, given tags by exiftool ("-XMP-dc:Title=Harbour").
void taggedPhoto(const ScratchDir& tree, const std::string& relative, int width, int height, const std::string& tags)
{
    const std::string path = tree.path(relative);
    fs::create_directories(fs::path(path).parent_path());
    test::writeTestImage(path, width, height);
    const std::string command = "exiftool -q -q -overwrite_original " + tags + " '" + path + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

// Replaces the photo pics/sub/b.jpg by a link to the secret photo of the same name.
void swapPhoto(const ScratchDir& tree)
{
    fs::remove(tree.path("pics/sub/b.jpg"));
    tree.makeSymlink(tree.path("secret/b.jpg"), "pics/sub/b.jpg");
}

// Moves the folder pics/sub away and puts a link to the secret folder in its place.
void swapFolder(const ScratchDir& tree)
{
    fs::rename(tree.path("pics/sub"), tree.path("moved"));
    tree.makeSymlink(tree.path("secret"), "pics/sub");
}

class GalleryLinks : public testing::Test {
protected:
    void SetUp() override
    {
        if (const char* old = std::getenv("XDG_CACHE_HOME"))
            savedCacheHome = old;
        ::setenv("XDG_CACHE_HOME", tree.path("cache").c_str(), 1);
        taggedPhoto(tree, "pics/a.jpg", 40, 40, "-XMP-dc:Title=Harbour -EXIF:Model=X100V");
        taggedPhoto(tree, "pics/sub/b.jpg", 40, 40, "-XMP-dc:Title=Summit");
        // What the image folder's owner may not publish, in a shape no photo of theirs has.
        taggedPhoto(tree, "secret/b.jpg", 80, 20, "-XMP-dc:Title=SecretTitle -EXIF:Model=SecretCam");
        tree.writeFile("secret/b.txt", "SecretWords");
        tree.writeFile("secret/index.txt", "SecretAlbum");
        options.LastDir = tree.path("pics");
        options.IncludeSubDirs = true;
        options.Thumbnails.Size = 100;
        options.Web.SiteFolder = tree.path("site");
        options.Web.Viewer = true;
        options.Web.Albums = true;
        options.Web.Captions = true;
        options.Web.ShowExif = true;
        options.Web.Originals = true;
    }

    void TearDown() override
    {
        if (savedCacheHome.empty())
            ::unsetenv("XDG_CACHE_HOME");
        else
            ::setenv("XDG_CACHE_HOME", savedCacheHome.c_str(), 1);
    }

    // A run that cannot hang on a FIFO at the photo's name.
    GalleryResult run(const GalleryCallbacks& callbacks = {})
    {
        GalleryResult result;
        EXPECT_TRUE(test::endsWithoutWaitingFor(
            tree.path("pics/sub/b.jpg"), [&] { result = createGallery(options, callbacks); }));
        return result;
    }

    // Nothing in the site shows the secret: no file holds its words, no picture has its shape.
    void expectNoSecretInTheSite() const
    {
        for (const auto& entry : fs::recursive_directory_iterator(tree.path("site"))) {
            if (!entry.is_regular_file())
                continue;
            const std::string path = entry.path().string();
            EXPECT_EQ(ScratchDir::readFile(path).find("Secret"), std::string::npos) << path;
            if (entry.path().extension() == ".jpg") {
                const auto [width, height] = test::pictureSize(path);
                EXPECT_NE(width, 4 * height) << path;
            }
        }
    }

    std::vector<std::string> inPics(const std::vector<std::string>& relatives) const
    {
        std::vector<std::string> paths;
        for (const std::string& relative : relatives)
            paths.push_back(tree.path("pics/" + relative));
        return paths;
    }

    ScratchDir tree;
    GalleryOptions options;
    std::string savedCacheHome;
};

// When a change is made to the image folder.
enum class Moment {
    BeforeTheRun,
    AfterTheWalk, ///< once the photos are counted, before any is read
    WhileThePicturesAreMade, ///< in a run after a first one, once the pictures up to date are known
    AfterThePictures, ///< before the originals and the photos' words are read
};

struct SwapCase {
    const char* Name;
    Moment When;
    std::function<void(const ScratchDir&)> Change;
    bool Originals; ///< the site publishes originals
    bool Captions; ///< the site shows the photos' words
    std::vector<std::string> LinkedOutside; ///< below pics
    std::vector<std::string> Unreadable; ///< below pics
};

class GalleryLinksAndSwapsTest : public GalleryLinks, public testing::WithParamInterface<SwapCase> { };

TEST_P(GalleryLinksAndSwapsTest, NothingBehindALinkOutsideIsRead)
{
    const SwapCase& c = GetParam();
    options.Web.Originals = c.Originals;
    options.Web.Captions = options.Web.ShowExif = c.Captions;
    if (c.When == Moment::BeforeTheRun)
        c.Change(tree);
    if (c.When == Moment::WhileThePicturesAreMade) {
        run();
        // Changed since: its pictures are made again, after those of a.jpg are found up to date.
        const timespec later[2] = { { 0, UTIME_OMIT }, { std::time(nullptr) + 1000, 0 } };
        ASSERT_EQ(::utimensat(AT_FDCWD, tree.path("pics/sub/b.jpg").c_str(), later, 0), 0);
    }
    bool changed = c.When == Moment::BeforeTheRun;
    const auto change = [&] {
        if (!changed)
            c.Change(tree);
        changed = true;
    };
    GalleryCallbacks callbacks;
    if (c.When == Moment::AfterTheWalk)
        callbacks.CountKnown = [&](std::int64_t) { change(); };
    if (c.When == Moment::WhileThePicturesAreMade)
        callbacks.ThumbnailMade = [&](std::int64_t, std::int64_t) { change(); };
    if (c.When == Moment::AfterThePictures)
        callbacks.ThumbnailMade = [&](std::int64_t done, std::int64_t total) {
            if (done == total)
                change();
        };

    const GalleryResult result = run(callbacks);
    EXPECT_TRUE(changed);
    EXPECT_EQ(result.LinkedOutside, inPics(c.LinkedOutside));
    EXPECT_EQ(result.Unreadable, inPics(c.Unreadable));
    expectNoSecretInTheSite();
    EXPECT_TRUE(fs::is_regular_file(tree.path("site/originals/a.jpg")) == c.Originals);
}

const SwapCase SwapCases[] = {
    { "APhotoLinkedOutside", Moment::BeforeTheRun,
        [](const ScratchDir& tree) { tree.makeSymlink(tree.path("secret/b.jpg"), "pics/linked.jpg"); }, true, true,
        { "linked.jpg" }, {} },
    { "APhotoSwappedAfterTheWalk", Moment::AfterTheWalk, swapPhoto, true, true, { "sub/b.jpg" }, {} },
    { "AFolderSwappedAfterTheWalk", Moment::AfterTheWalk, swapFolder, true, true, { "sub/b.jpg" }, {} },
    { "APhotoSwappedWhileThePicturesAreMade", Moment::WhileThePicturesAreMade, swapPhoto, true, true, { "sub/b.jpg" },
        {} },
    { "AFolderSwappedWhileThePicturesAreMade", Moment::WhileThePicturesAreMade, swapFolder, true, true, { "sub/b.jpg" },
        {} },
    // Each reader after the pictures refuses on its own.
    { "APhotoSwappedBeforeTheWords", Moment::AfterThePictures, swapPhoto, false, true, { "sub/b.jpg" }, {} },
    { "AFolderSwappedBeforeTheWords", Moment::AfterThePictures, swapFolder, false, true, { "sub/b.jpg" }, {} },
    { "APhotoSwappedBeforeTheOriginals", Moment::AfterThePictures, swapPhoto, true, false, { "sub/b.jpg" }, {} },
    { "AFolderSwappedBeforeTheOriginals", Moment::AfterThePictures, swapFolder, true, false, { "sub/b.jpg" }, {} },
    // Never waited on, never read: the photo is one that cannot be read.
    { "AFifoSwappedInAfterTheWalk", Moment::AfterTheWalk,
        [](const ScratchDir& tree) {
            fs::remove(tree.path("pics/sub/b.jpg"));
            ASSERT_EQ(::mkfifo(tree.path("pics/sub/b.jpg").c_str(), 0600), 0);
        },
        true, true, {}, { "sub/b.jpg" } },
};

INSTANTIATE_TEST_SUITE_P(Cases, GalleryLinksAndSwapsTest, testing::ValuesIn(SwapCases),
    [](const testing::TestParamInfo<SwapCase>& paramInfo) { return std::string(paramInfo.param.Name); });

TEST_F(GalleryLinks, ALinkInsideCountsAsItsFile)
{
    tree.makeSymlink("a.jpg", "pics/again.jpg");
    tree.makeSymlink(tree.path("pics/a.jpg"), "pics/sub/up.jpg");
    const GalleryResult result = run();
    EXPECT_EQ(result.LinkedOutside, std::vector<std::string> {});
    for (const std::string photo : { "again.jpg", "sub/up.jpg" }) {
        EXPECT_EQ(test::pictureSize(tree.path("site/thumbs/" + photo)), (std::pair { 40, 40 })) << photo;
        EXPECT_EQ(tree.read("site/originals/" + photo), tree.read("pics/a.jpg")) << photo;
        EXPECT_NE(tree.read("site/view/" + photo + ".html").find("Harbour"), std::string::npos) << photo;
    }
}

// A cache an earlier run left holds words a link outside gave: a photo found through a link is
// read anew, and the link is refused.
TEST_F(GalleryLinks, ACachedReadingOfALinkIsNeverTrusted)
{
    tree.makeSymlink(tree.path("secret/b.jpg"), "pics/linked.jpg");
    struct stat secret { };
    ASSERT_EQ(::stat(tree.path("secret/b.jpg").c_str(), &secret), 0);
    MetadataCache cache = MetadataCache::load(options.LastDir);
    cache.enterFolder("");
    cache.keep("linked.jpg",
        FileStamp { secret.st_size, secret.st_mtim.tv_sec * 1000000000 + secret.st_mtim.tv_nsec, secret.st_ino },
        CachedMetadata { test::metadataValues({ { "Xmp.dc.title", "SecretTitle" } }), {} });
    ASSERT_EQ(cache.save(), "");

    const GalleryResult result = run();
    EXPECT_EQ(result.LinkedOutside, inPics({ "linked.jpg" }));
    expectNoSecretInTheSite();
}

} // namespace
} // namespace lumigal
