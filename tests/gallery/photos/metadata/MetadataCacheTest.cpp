// SPDX-License-Identifier: MIT
// What a run read of the photos is kept in the user's cache folder, so that the next run reads
// only the photos that changed; a damaged cache is never trusted.
#include "ScratchDir.h"

#include "gallery/photos/metadata/MetadataCache.h"
#include "gallery/run/CreateGallery.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace lumigal;
using lumigal::test::ScratchDir;

namespace {

namespace fs = std::filesystem;

class MetadataCacheTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (const char* old = std::getenv("XDG_CACHE_HOME"))
            savedCacheHome = old;
        ::setenv("XDG_CACHE_HOME", tree.path("cache").c_str(), 1);
        tree.makeDir("pics");
        photo = tree.path("pics/harbour.jpg");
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
        std::string bytes = ScratchDir::readFile(photo);
        const std::size_t at = bytes.find(">" + from + "<");
        ASSERT_NE(at, std::string::npos);
        std::fstream file(photo, std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(static_cast<std::streamoff>(at + 1));
        file.write(to.data(), static_cast<std::streamsize>(to.size()));
        file.close();
        setFileTime(1000);
    }

    std::string caption()
    {
        const GalleryResult result = createGallery(options);
        EXPECT_EQ(result.CaptionWarnings, std::vector<std::string> {});
        const std::string page = tree.read("pics/images.html");
        const std::size_t begin = page.find("<span class=\"title\">");
        return begin == std::string::npos ? "(none)" : page.substr(begin + 20, page.find('<', begin + 20) - begin - 20);
    }

    std::string cacheFile()
    {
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
    EXPECT_NE(kept.find("harbour.jpg"), std::string::npos) << kept;

    // Each damage makes the whole cache untrusted: the photo is read again, its new words shown.
    std::string changedWord = kept;
    changedWord[changedWord.find("Old")] = 'W';
    // A cache of the earlier kind, one text line a photo, is not used either, though it names
    // this very file as it is now.
    struct stat file { };
    ASSERT_EQ(::stat(photo.c_str(), &file), 0);
    const std::string earlierKind = "lumigal metadata 1\t" + tree.path("pics") + "\nharbour.jpg\t"
        + std::to_string(file.st_size) + "\t1000000000000\t" + std::to_string(file.st_ino) + "\t-\tOld\t\t\n";
    // Nor one of the version before, whose words were read by earlier rules (a placeholder taken
    // for a caption, a day that is none taken for a date).
    std::string earlierVersion = kept;
    earlierVersion[17] = '2';
    const std::vector<std::string> damages { "nonsense", kept.substr(0, kept.size() - 20) + "\\q\n", kept + "x\t1\n",
        kept.substr(0, kept.size() / 2), changedWord, earlierKind, earlierVersion };
    const std::vector<std::string> titles { "One", "Two", "Six", "Ten", "Man", "Sea", "Bay" };
    std::string title = "Old";
    for (std::size_t d = 0; d < damages.size(); ++d) {
        std::ofstream(cache, std::ios::binary | std::ios::trunc) << damages[d];
        retitleInPlace(title, titles[d]);
        title = titles[d];
        EXPECT_EQ(caption(), title) << damages[d];
        EXPECT_EQ(ScratchDir::readFile(cache).substr(0, 18), "lumigal metadata 3");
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
    EXPECT_EQ(after.st_ino, before.st_ino) << "written again with nothing changed";

    fs::remove(tree.path("pics/boats.jpg"));
    EXPECT_EQ(caption(), "Old");
    const std::string left = ScratchDir::readFile(cache);
    EXPECT_EQ(left.find("boats.jpg"), std::string::npos) << left;
    EXPECT_NE(left.find("harbour.jpg"), std::string::npos) << left;
    EXPECT_NE(kept.find("boats.jpg"), std::string::npos) << kept;
}

TEST_F(MetadataCacheTest, KeepsWhatWasReadAndFindsItInAnyOrder)
{
    const std::string dir = tree.path("pics");
    const FileStamp first { 10, 1000, 7 };
    const FileStamp second { 20, 2000, 8 };
    const FileStamp third { 30, 3000, 9 };
    {
        MetadataCache cache = MetadataCache::load(dir);
        cache.keep(
            "a.jpg", first, CachedMetadata { PhotoInfo { { "Harbour", "Boats\nat dawn" }, 1714565002, "X100V" }, {} });
        cache.keep(
            "sub/b.jpg", second, CachedMetadata { PhotoInfo { { "Harbour", "" }, std::nullopt, "" }, { "bad XMP" } });
        cache.keep("sub/c.jpg", third, CachedMetadata { PhotoInfo {}, { "one", "two" } });
        EXPECT_EQ(cache.save(), "");
    }
    MetadataCache cache = MetadataCache::load(dir);
    // Asked in another order than kept, and with a stamp that changed.
    cache.enterFolder("sub");
    const std::optional<std::uint32_t> c = cache.find("c.jpg", third);
    ASSERT_TRUE(c.has_value());
    EXPECT_EQ(cache.warnings(*c), (std::vector<std::string> { "one", "two" }));
    EXPECT_FALSE(cache.find("b.jpg", FileStamp { 20, 2001, 8 }).has_value());
    EXPECT_FALSE(cache.find("a.jpg", first).has_value()) << "not in this folder";
    cache.enterFolder("");
    const std::optional<std::uint32_t> a = cache.find("a.jpg", first);
    ASSERT_TRUE(a.has_value());
    const PhotoInfoView info = cache.info(*a);
    EXPECT_EQ(info.Title, "Harbour");
    EXPECT_EQ(info.Description, "Boats\nat dawn");
    EXPECT_EQ(info.Taken, std::optional<std::int64_t>(1714565002));
    EXPECT_EQ(info.Details, "X100V");
    EXPECT_EQ(cache.warnings(*a), std::vector<std::string> {});
    cache.enterFolder("elsewhere");
    EXPECT_FALSE(cache.find("a.jpg", first).has_value());

    // Words that photos share are kept once.
    const std::string kept = ScratchDir::readFile(cacheFile());
    EXPECT_EQ(kept.find("Harbour"), kept.rfind("Harbour")) << kept;
}

TEST_F(MetadataCacheTest, OnlyPhotosKeptInAnotherOrderOrFewerRewriteTheCache)
{
    const std::string dir = tree.path("pics");
    const std::vector<std::string> names { "a.jpg", "b.jpg", "c.jpg" };
    const auto stampOf = [](std::size_t i) { return FileStamp { 10, 1000, 7 + static_cast<std::uint64_t>(i) }; };
    struct Case {
        const char* Description;
        std::vector<std::size_t> Kept; // the photos found, by their place in names
        bool Rewritten;
    };
    const std::vector<Case> cases {
        { "every photo in the order kept", { 0, 1, 2 }, false },
        { "a photo found twice, by two patterns", { 0, 1, 0, 2 }, false },
        { "a photo found twice, out of order", { 0, 1, 2, 1 }, false },
        { "in another order", { 1, 0, 2 }, true },
        { "one photo gone", { 0, 2 }, true },
        { "the last photo gone", { 0, 1 }, true },
    };
    for (const Case& test : cases) {
        {
            MetadataCache first = MetadataCache::load(dir);
            for (std::size_t i = 0; i < names.size(); ++i)
                first.keep(
                    names[i], stampOf(i), CachedMetadata { PhotoInfo { { names[i], "" }, std::nullopt, "" }, {} });
            ASSERT_EQ(first.save(), "");
        }
        MetadataCache cache = MetadataCache::load(dir);
        cache.enterFolder("");
        for (const std::size_t i : test.Kept) {
            const std::optional<std::uint32_t> entry = cache.find(names[i], stampOf(i));
            ASSERT_TRUE(entry.has_value()) << test.Description;
            cache.keepFound(*entry);
        }
        struct stat before { };
        ASSERT_EQ(::stat(cacheFile().c_str(), &before), 0);
        EXPECT_EQ(cache.save(), "");
        struct stat after { };
        ASSERT_EQ(::stat(cacheFile().c_str(), &after), 0);
        EXPECT_EQ(after.st_ino != before.st_ino, test.Rewritten) << test.Description;

        // What was kept is what the next run finds, in the order it was kept.
        MetadataCache next = MetadataCache::load(dir);
        next.enterFolder("");
        for (std::size_t i = 0; i < names.size(); ++i) {
            const bool kept = std::find(test.Kept.begin(), test.Kept.end(), i) != test.Kept.end();
            const std::optional<std::uint32_t> entry = next.find(names[i], stampOf(i));
            EXPECT_EQ(entry.has_value(), kept) << test.Description << ": " << names[i];
            if (entry) {
                EXPECT_EQ(next.info(*entry).Title, names[i]) << test.Description;
            }
        }
        std::filesystem::remove_all(tree.path("cache"));
    }
}

// The cache another run rewrites is replaced by a rename, but anyone may cut the file short in
// place while a run reads what it holds: the run goes on as if it had read it whole, or without it.
TEST_F(MetadataCacheTest, ACacheCutShortWhileARunHoldsItEndsNoRun)
{
    const std::string dir = tree.path("pics");
    constexpr std::uint32_t Photos = 5000; // some hundred kilobytes: many pages of the file
    const auto nameOf = [](std::uint32_t i) { return "photo-" + std::to_string(i) + ".jpg"; };
    {
        MetadataCache cache = MetadataCache::load(dir);
        for (std::uint32_t i = 0; i < Photos; ++i)
            cache.keep(nameOf(i), FileStamp { 10, 1000, i },
                CachedMetadata { PhotoInfo { { "Title " + std::to_string(i), "" }, std::nullopt, "" }, {} });
        ASSERT_EQ(cache.save(), "");
    }
    const std::string file = cacheFile();
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        MetadataCache cache = MetadataCache::load(dir);
        const bool cut = ::truncate(file.c_str(), 0) == 0;
        cache.enterFolder("");
        std::uint32_t found = 0;
        for (std::uint32_t i = 0; i < Photos; ++i)
            if (const std::optional<std::uint32_t> entry = cache.find(nameOf(i), FileStamp { 10, 1000, i }))
                found += cache.info(*entry).Title == "Title " + std::to_string(i);
        ::_exit(cut && found == Photos ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0);
}

TEST_F(MetadataCacheTest, ACacheOfAnotherFolderIsNotTaken)
{
    EXPECT_EQ(caption(), "Old");
    const std::string cache = cacheFile();
    std::string kept = ScratchDir::readFile(cache);
    // The same name of file, with the folder the cache names changed.
    kept.replace(kept.find(tree.path("pics")), tree.path("pics").size(), tree.path("other"));
    std::ofstream(cache, std::ios::binary | std::ios::trunc) << kept;
    retitleInPlace("Old", "New");
    EXPECT_EQ(caption(), "New");
}

} // namespace
