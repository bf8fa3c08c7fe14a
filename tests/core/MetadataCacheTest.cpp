// SPDX-License-Identifier: MIT
// What a run read of the photos is kept in the user's cache folder, so that the next run reads
// only the photos that changed; a damaged cache is never trusted.
#include "ScratchDir.h"

#include "gallery/CreateGallery.h"
#include "gallery/MetadataCache.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>

using namespace lumigal;
using lumigal::test::ScratchDir;

namespace {

namespace fs = std::filesystem;

// Whether a run read the photo or its cache shows in the caption: the title is changed while size
// and time stay the same, so the old words can only come from the cache. Each test has its own
// cache folder.
class MetadataCacheTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Copied before setenv, which may invalidate the pointer getenv gave. An unset variable
        // leaves the string empty, and TearDown then unsets it again.
        if (const char* old = std::getenv("XDG_CACHE_HOME"))
            savedCacheHome = old;
        ::setenv("XDG_CACHE_HOME", tree.path("cache").c_str(), 1);
        tree.makeDir("pics");
        photo = tree.path("pics/harbour.jpg");
        // Makes a 2 by 2 picture without metadata, then embeds the title. Without
        // -overwrite_original, exiftool would leave a backup copy in the pictures' folder.
        const std::string command = "vips black '" + photo
            + "[strip]' 2 2 && exiftool -q -q -overwrite_original -XMP-dc:Title=Old '" + photo + "'";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        setFileTime(1000);
        options.LastDir = tree.path("pics");
        options.Style = ModernStyle;
        options.HideImageSize = true;
        options.Web.Captions = true;
    }

    void TearDown() override
    {
        if (savedCacheHome.empty())
            ::unsetenv("XDG_CACHE_HOME");
        else
            ::setenv("XDG_CACHE_HOME", savedCacheHome.c_str(), 1);
    }

    void setFileTime(std::int64_t seconds)
    {
        const timespec times[2] = { { seconds, 0 }, { seconds, 0 } };
        ASSERT_EQ(::utimensat(AT_FDCWD, photo.c_str(), times, 0), 0);
    }

    // Changes the embedded title in place: the same file, size and time, other words.
    void retitleInPlace(const std::string& from, const std::string& to)
    {
        // The title stands between tags, so the search includes ">" and "<", and writing starts
        // one byte further on. The new title must be as long as the old, or it would overwrite
        // markup or leave old letters behind.
        std::string bytes = ScratchDir::readFile(photo);
        const std::size_t at = bytes.find(">" + from + "<");
        ASSERT_NE(at, std::string::npos);
        // Opening for both reading and writing keeps the existing bytes; output alone would
        // truncate the photo.
        std::fstream file(photo, std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(static_cast<std::streamoff>(at + 1));
        file.write(to.data(), static_cast<std::streamsize>(to.size()));
        // Closed first, because flushing the buffered bytes later would change the time set on the
        // next line.
        file.close();
        setFileTime(1000);
    }

    // Does a whole gallery run each time, which may also update the cache, so the number and order
    // of calls matter to a test.
    std::string caption()
    {
        const GalleryResult result = createGallery(options);
        EXPECT_EQ(result.CaptionWarnings, std::vector<std::string> {});
        const std::string page = tree.read("pics/images.html");
        const std::size_t begin = page.find("<span class=\"title\">");
        // The opening tag is 20 characters long, so the title runs from begin + 20 to the next
        // "<".
        return begin == std::string::npos ? "(none)" : page.substr(begin + 20, page.find('<', begin + 20) - begin - 20);
    }

    std::string cacheFile()
    {
        // Takes the first entry, which is enough while a test makes one gallery folder; a missing
        // cache folder makes the iterator throw.
        for (const fs::directory_entry& entry : fs::directory_iterator(tree.path("cache/lumigal/metadata")))
            return entry.path().string();
        return {};
    }

    ScratchDir tree;
    std::string photo;
    std::string savedCacheHome;
    GalleryOptions options;
};

TEST_F(MetadataCacheTest, AnUnchangedPhotoIsNotReadAgainAndAChangedOneIs)
{
    EXPECT_EQ(caption(), "Old");
    retitleInPlace("Old", "New");
    // Same file, size and time: what the cache holds is taken, the photo is not read.
    EXPECT_EQ(caption(), "Old");
    setFileTime(2000);
    EXPECT_EQ(caption(), "New");
}

TEST_F(MetadataCacheTest, TheCacheIsPrivateAndADamagedOneIsReadAgainFromThePhotos)
{
    EXPECT_EQ(caption(), "Old");
    struct stat folder { };
    ASSERT_EQ(::stat(tree.path("cache/lumigal/metadata").c_str(), &folder), 0);
    EXPECT_EQ(folder.st_mode & 0777, 0700u);
    const std::string cache = cacheFile();
    const std::string kept = ScratchDir::readFile(cache);
    EXPECT_NE(kept.find("harbour.jpg\t"), std::string::npos) << kept;

    // Each damage makes the whole cache untrusted: the photo is read again, its new words shown.
    std::string title = "Old";
    // All three start from the first cache or from nothing, never from the rewritten one. Its
    // record still says "Old" with the photo's size and time, so a run that trusted it would show
    // "Old".
    for (const std::string& damaged :
        { std::string("nonsense"), kept.substr(0, kept.size() - 20) + "\\q\n", kept + "x\t1\n" }) {
        std::ofstream(cache, std::ios::binary | std::ios::trunc) << damaged;
        // Goes Old, One, Two, Six: each has three letters, as retitleInPlace needs, and differs
        // from the title before it.
        const std::string next = title == "Old" ? "One" : title == "One" ? "Two" : "Six";
        retitleInPlace(title, next);
        title = next;
        EXPECT_EQ(caption(), title) << damaged;
        // The 18 characters are the length of the expected heading, which shows that the run
        // replaced the damaged file.
        EXPECT_EQ(ScratchDir::readFile(cache).substr(0, 18), "lumigal metadata 1");
    }
}

TEST_F(MetadataCacheTest, ARunWithNothingChangedLeavesTheCacheAndAGonePhotoIsDropped)
{
    fs::copy_file(photo, tree.path("pics/boats.jpg"));
    EXPECT_EQ(caption(), "Old");
    const std::string cache = cacheFile();
    const std::string kept = ScratchDir::readFile(cache);
    struct stat before { };
    ASSERT_EQ(::stat(cache.c_str(), &before), 0);
    EXPECT_EQ(caption(), "Old");
    struct stat after { };
    ASSERT_EQ(::stat(cache.c_str(), &after), 0);
    // A cache put in place as a new file would have another inode number.
    EXPECT_EQ(after.st_ino, before.st_ino) << "written again with nothing changed";

    fs::remove(tree.path("pics/boats.jpg"));
    EXPECT_EQ(caption(), "Old");
    const std::string left = ScratchDir::readFile(cache);
    EXPECT_EQ(left.find("boats.jpg"), std::string::npos) << left;
    EXPECT_NE(left.find("harbour.jpg\t"), std::string::npos) << left;
    // Proves the record existed before the photo was removed, so its absence afterwards means it
    // was dropped.
    EXPECT_NE(kept.find("boats.jpg\t"), std::string::npos) << kept;
}

TEST_F(MetadataCacheTest, ACacheOfAnotherFolderIsNotTaken)
{
    EXPECT_EQ(caption(), "Old");
    const std::string cache = cacheFile();
    std::string kept = ScratchDir::readFile(cache);
    // The same name of file, with the folder in its first line changed.
    kept.replace(kept.find(tree.path("pics")), tree.path("pics").size(), tree.path("other"));
    std::ofstream(cache, std::ios::binary | std::ios::trunc) << kept;
    // Without new words in the photo, a cached title and one read again would look alike.
    retitleInPlace("Old", "New");
    EXPECT_EQ(caption(), "New");
}

} // namespace
