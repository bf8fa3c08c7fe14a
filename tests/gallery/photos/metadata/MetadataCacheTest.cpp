// SPDX-License-Identifier: MIT
// What a run read of the photos is kept in the user's cache folder, so that the next run reads
// only the photos that changed; a damaged cache is never trusted.
#include "FifoWatchdog.h"
#include "MetadataValuesByKey.h"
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
using lumigal::test::metadataValues;
using lumigal::test::ScratchDir;

namespace {

namespace fs = std::filesystem;

// Where the values of the cache's entries keep the XMP title.
constexpr std::size_t TitleKey = *metadataKeyIndex("Xmp.dc.title");

// What the metadata of a photo titled title said.
CachedMetadata titled(const std::string& title, std::vector<std::string> warnings = {})
{
    return CachedMetadata { metadataValues({ { "Xmp.dc.title", title } }), std::move(warnings) };
}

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
    // Nor one of the layout before, which kept the words as pages show them rather than what
    // the photo holds.
    std::string earlierVersion = kept;
    earlierVersion[17] = '3';
    const std::vector<std::string> damages { "nonsense", kept.substr(0, kept.size() - 20) + "\\q\n", kept + "x\t1\n",
        kept.substr(0, kept.size() / 2), changedWord, earlierKind, earlierVersion };
    const std::vector<std::string> titles { "One", "Two", "Six", "Ten", "Man", "Sea", "Bay" };
    std::string title = "Old";
    for (std::size_t d = 0; d < damages.size(); ++d) {
        std::ofstream(cache, std::ios::binary | std::ios::trunc) << damages[d];
        retitleInPlace(title, titles[d]);
        title = titles[d];
        EXPECT_EQ(caption(), title) << damages[d];
        EXPECT_EQ(ScratchDir::readFile(cache).substr(0, 18), "lumigal metadata 4");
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
    const MetadataValues harbour = metadataValues({ { "Xmp.dc.title", "Harbour" },
        { "Xmp.dc.description", "Boats\nat dawn" }, { "Exif.Photo.DateTimeOriginal", "2024:05:01 14:03:22" },
        { "Exif.Photo.OffsetTimeOriginal", "+02:00" }, { "Exif.Image.Model", "X100V" } });
    {
        MetadataCache cache = MetadataCache::load(dir);
        cache.keep("a.jpg", first, CachedMetadata { harbour, {} });
        cache.keep("sub/b.jpg", second, titled("Harbour", { "bad XMP" }));
        cache.keep("sub/c.jpg", third, CachedMetadata { {}, { "one", "two" } });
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
    EXPECT_EQ(cache.values(*a), harbour.views());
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
                first.keep(names[i], stampOf(i), titled(names[i]));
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
                EXPECT_EQ(next.values(*entry)[TitleKey], names[i]) << test.Description;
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
            cache.keep(nameOf(i), FileStamp { 10, 1000, i }, titled("Title " + std::to_string(i)));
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
                found += cache.values(*entry)[TitleKey] == "Title " + std::to_string(i);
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

// The values of another table of fields lie elsewhere in its entries, or are other values: its
// cache is never taken, and the photo is read again.
TEST_F(MetadataCacheTest, ACacheOfAnotherTableOfFieldsIsNotTaken)
{
    EXPECT_EQ(caption(), "Old");
    retitleInPlace("Old", "New");
    struct stat file { };
    ASSERT_EQ(::stat(photo.c_str(), &file), 0);
    const FileStamp stamp { file.st_size, file.st_mtim.tv_sec * 1000000000 + file.st_mtim.tv_nsec, file.st_ino };
    const MetadataValues said = metadataValues({ { "Xmp.dc.title", "Kept" } });
    for (const std::uint64_t version : { MetadataTableVersion, MetadataTableVersion ^ 1 }) {
        MetadataCacheFile::Writer writer(tree.path("pics"), version);
        writer.add("", "harbour.jpg", stamp, said.views(), {});
        std::ofstream(cacheFile(), std::ios::binary | std::ios::trunc) << writer.bytes();
        EXPECT_EQ(caption(), version == MetadataTableVersion ? "Kept" : "New");
    }
}

// What is wrong with what a photo holds is read anew from its values by every run, and warned of
// as the run that read the photo warned of it.
TEST_F(MetadataCacheTest, ACachedPhotoWarnsAsWhenItWasRead)
{
    const std::string latin = tree.path("pics/latin.jpg");
    const std::string command = "vips black '" + latin + "[strip]' 2 2 && exiftool -q -q -overwrite_original "
        + "-charset iptc=Latin '-IPTC:Caption-Abstract=Caf\xC3\xA9' '-EXIF:Model=X100V' '" + latin + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    // Cut off inside its EXIF metadata.
    tree.writeFile("pics/broken.jpg", tree.read("pics/latin.jpg").substr(0, 300));
    const std::vector<std::string> first = createGallery(options).CaptionWarnings;
    ASSERT_EQ(first.size(), 2u);
    EXPECT_TRUE(first[0].starts_with("Cannot read the metadata of \"" + tree.path("pics/broken.jpg") + "\""))
        << first[0];
    EXPECT_EQ(
        first[1], "the metadata of the image \"" + latin + "\": its IPTC caption is not UTF-8 text; it was left out");
    struct stat before { };
    ASSERT_EQ(::stat(cacheFile().c_str(), &before), 0);
    EXPECT_EQ(createGallery(options).CaptionWarnings, first);
    struct stat after { };
    ASSERT_EQ(::stat(cacheFile().c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << "the photos were read again";
}

// While a test runs the process's time zone is another.
class TimeZone {
public:
    explicit TimeZone(const char* zone)
    {
        if (const char* old = std::getenv("TZ"))
            m_saved = old;
        set(zone);
    }
    ~TimeZone() { set(m_saved ? m_saved->c_str() : nullptr); }
    TimeZone(const TimeZone&) = delete;
    TimeZone& operator=(const TimeZone&) = delete;

    static void set(const char* zone)
    {
        if (zone)
            ::setenv("TZ", zone, 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }

private:
    std::optional<std::string> m_saved;
};

// The cache keeps the date as the camera wrote it: a run in another time zone places a photo
// without an offset by its own clock, from the cache.
TEST_F(MetadataCacheTest, ADateWithoutAnOffsetIsPlacedInTheTimeZoneOfEachRun)
{
    const std::string tag = "exiftool -q -q -overwrite_original ";
    const std::string command = "vips black '" + tree.path("pics/utc.jpg") + "[strip]' 2 2 && " + tag
        + "'-EXIF:DateTimeOriginal=2024:05:01 12:00:00' -EXIF:OffsetTimeOriginal=+00:00 '" + tree.path("pics/utc.jpg")
        + "' && vips black '" + tree.path("pics/local.jpg") + "[strip]' 2 2 && " + tag
        + "'-EXIF:DateTimeOriginal=2024:05:01 11:30:00' '" + tree.path("pics/local.jpg") + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    options.Web.Sort = SortByDate;
    const auto localFirst = [this] {
        caption();
        const std::string page = tree.read("pics/images.html");
        return page.find("\"local.jpg\"") < page.find("\"utc.jpg\"");
    };
    const TimeZone zone("UTC");
    EXPECT_TRUE(localFirst()); // 11:30 UTC
    struct stat before { };
    ASSERT_EQ(::stat(cacheFile().c_str(), &before), 0);
    TimeZone::set("America/New_York");
    EXPECT_FALSE(localFirst()); // 15:30 UTC
    struct stat after { };
    ASSERT_EQ(::stat(cacheFile().c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << "the photos were read again";
}

// A cache file is opened without waiting and never through a link: a link in its place, even to
// a sound cache, and a FIFO are not read, and the photo is read again.
TEST_F(MetadataCacheTest, ACacheFileThatIsALinkOrAFifoIsNotRead)
{
    EXPECT_EQ(caption(), "Old");
    const std::string cache = cacheFile();
    const std::string relative = "cache/lumigal/metadata/" + fs::path(cache).filename().string();
    fs::rename(cache, tree.path("sound.cache"));
    tree.makeSymlink(tree.path("sound.cache"), relative);
    retitleInPlace("Old", "New");
    EXPECT_EQ(caption(), "New");
    EXPECT_FALSE(fs::is_symlink(cache)) << "the link was not replaced";
    EXPECT_NE(ScratchDir::readFile(tree.path("sound.cache")).find("Old"), std::string::npos);

    fs::remove(cache);
    ASSERT_EQ(::mkfifo(cache.c_str(), 0600), 0);
    retitleInPlace("New", "Two");
    GalleryResult result;
    EXPECT_TRUE(test::endsWithoutWaitingFor(cache, [&] { result = createGallery(options); }));
    EXPECT_NE(tree.read("pics/images.html").find(">Two<"), std::string::npos);
    // What is there is no cache of the run's: it stays.
    ASSERT_EQ(result.CaptionWarnings.size(), 1u);
    EXPECT_TRUE(result.CaptionWarnings[0].starts_with("The metadata cache was not kept: "))
        << result.CaptionWarnings[0];
}

} // namespace
