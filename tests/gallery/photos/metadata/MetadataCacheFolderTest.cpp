// SPDX-License-Identifier: MIT
// The metadata cache's folders are reached from the cache home one name at a time, never through
// a link, and only when they are the user's own and closed to others: anything else leaves the
// run without a cache, with a warning, and with nothing read or written there.
#include "ScratchDir.h"

#include "gallery/run/CreateGallery.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace lumigal;
using lumigal::test::ScratchDir;

namespace {

namespace fs = std::filesystem;

// A user the tests give folders to: "nobody" on Debian.
constexpr uid_t OtherUser = 65534;

struct FolderCase {
    const char* Name;
    bool NeedsRoot; ///< gives a folder away, which only root may
    /// Rearranges the cache folders, which hold the cache of a first run, before the second.
    std::function<void(const ScratchDir&)> Prepare;
    const char* Problem; ///< the end of the one warning the second run gives
};

class MetadataCacheFolderCases : public testing::TestWithParam<FolderCase> {
protected:
    void SetUp() override
    {
        if (const char* old = std::getenv("XDG_CACHE_HOME"))
            savedCacheHome = old;
        ::setenv("XDG_CACHE_HOME", tree.path("cache").c_str(), 1);
        tree.makeDir("pics");
        tree.makeDir("elsewhere");
        photo = tree.path("pics/harbour.jpg");
        const std::string command = "vips black '" + photo
            + "[strip]' 2 2 && exiftool -q -q -overwrite_original -XMP-dc:Title=Old '" + photo + "'";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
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

    // Changes the embedded title in place: the same file, size and time, other words, so that
    // only a cache that is read still says the old ones.
    void retitleInPlace(const std::string& from, const std::string& to)
    {
        struct stat before { };
        ASSERT_EQ(::stat(photo.c_str(), &before), 0);
        std::string bytes = ScratchDir::readFile(photo);
        const std::size_t at = bytes.find(">" + from + "<");
        ASSERT_NE(at, std::string::npos);
        std::fstream file(photo, std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(static_cast<std::streamoff>(at + 1));
        file.write(to.data(), static_cast<std::streamsize>(to.size()));
        file.close();
        const timespec times[2] = { before.st_atim, before.st_mtim };
        ASSERT_EQ(::utimensat(AT_FDCWD, photo.c_str(), times, 0), 0);
    }

    std::string caption(std::vector<std::string>& warnings)
    {
        const GalleryResult result = createGallery(options);
        warnings = result.CaptionWarnings;
        const std::string page = tree.read("pics/images.html");
        const std::size_t begin = page.find("<span class=\"title\">");
        return begin == std::string::npos ? "(none)" : page.substr(begin + 20, page.find('<', begin + 20) - begin - 20);
    }

    // Every name below the cache home and the place links lead to, with what identifies it.
    std::vector<std::string> snapshot() const
    {
        std::vector<std::string> entries;
        for (const char* top : { "cache", "elsewhere" })
            for (const fs::directory_entry& entry : fs::recursive_directory_iterator(tree.path(top))) {
                struct stat info { };
                ::lstat(entry.path().c_str(), &info);
                entries.push_back(entry.path().string() + " " + std::to_string(info.st_ino) + " "
                    + std::to_string(info.st_size) + " " + std::to_string(info.st_mtim.tv_nsec));
            }
        std::sort(entries.begin(), entries.end());
        return entries;
    }

    ScratchDir tree;
    std::string photo;
    std::string savedCacheHome;
    GalleryOptions options;
};

TEST_P(MetadataCacheFolderCases, AreNeitherReadNorWritten)
{
    if (GetParam().NeedsRoot && ::geteuid() != 0)
        GTEST_SKIP() << "only root may give a folder to another user";
    std::vector<std::string> warnings;
    ASSERT_EQ(caption(warnings), "Old");
    ASSERT_EQ(warnings, std::vector<std::string> {});
    retitleInPlace("Old", "New");
    GetParam().Prepare(tree);
    const std::vector<std::string> before = snapshot();

    for (int run = 0; run < 2; ++run) {
        // The photo is read again, as the cache was not: its new words show.
        EXPECT_EQ(caption(warnings), "New");
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_TRUE(warnings[0].starts_with("The metadata cache was not used: Cannot ")) << warnings[0];
        EXPECT_TRUE(warnings[0].ends_with(GetParam().Problem)) << warnings[0];
        EXPECT_EQ(snapshot(), before) << "something was written in the cache folders";
    }
}

void moveAndLink(const ScratchDir& tree, const std::string& folder)
{
    fs::rename(tree.path(folder), tree.path("elsewhere/moved"));
    tree.makeSymlink(tree.path("elsewhere/moved"), folder);
}

void giveAway(const std::string& path)
{
    ASSERT_EQ(::chown(path.c_str(), OtherUser, OtherUser), 0) << path;
}

INSTANTIATE_TEST_SUITE_P(Cases, MetadataCacheFolderCases,
    testing::Values(FolderCase { "ALinkInPlaceOfTheProgramsFolder", false,
                        [](const ScratchDir& tree) { moveAndLink(tree, "cache/lumigal"); },
                        "cache/lumigal\": it is a symbolic link, which is never followed here" },
        FolderCase { "ALinkInPlaceOfTheMetadataFolder", false,
            [](const ScratchDir& tree) { moveAndLink(tree, "cache/lumigal/metadata"); },
            "cache/lumigal/metadata\": it is a symbolic link, which is never followed here" },
        FolderCase { "AFileInPlaceOfTheMetadataFolder", false,
            [](const ScratchDir& tree) {
                fs::remove_all(tree.path("cache/lumigal/metadata"));
                tree.writeFile("cache/lumigal/metadata", "not a folder");
            },
            "cache/lumigal/metadata\": it is not a folder" },
        FolderCase { "AMetadataFolderOthersMayWrite", false,
            [](const ScratchDir& tree) { fs::permissions(tree.path("cache/lumigal/metadata"), fs::perms::all); },
            "cache/lumigal/metadata\": other users may write to it" },
        FolderCase { "AProgramsFolderItsGroupMayWrite", false,
            [](const ScratchDir& tree) {
                fs::permissions(tree.path("cache/lumigal"), fs::perms::owner_all | fs::perms::group_all);
            },
            "cache/lumigal\": other users may write to it" },
        FolderCase { "AProgramsFolderOfAnotherUser", true,
            [](const ScratchDir& tree) { giveAway(tree.path("cache/lumigal")); },
            "cache/lumigal\": it belongs to another user" },
        FolderCase { "AMetadataFolderOfAnotherUser", true,
            [](const ScratchDir& tree) { giveAway(tree.path("cache/lumigal/metadata")); },
            "cache/lumigal/metadata\": it belongs to another user" },
        // A run as root given a user's home: nothing of root's may appear there.
        FolderCase { "ACacheHomeOfAnotherUser", true, [](const ScratchDir& tree) { giveAway(tree.path("cache")); },
            "cache\": it belongs to another user" }),
    [](const testing::TestParamInfo<FolderCase>& paramInfo) { return std::string(paramInfo.param.Name); });

TEST_F(MetadataCacheFolderCases, TheCacheIsForItsOwnersEyesOnlyWhateverTheUmask)
{
    const mode_t previousMask = ::umask(0);
    std::vector<std::string> warnings;
    EXPECT_EQ(caption(warnings), "Old");
    ::umask(previousMask);
    EXPECT_EQ(warnings, std::vector<std::string> {});
    std::vector<std::string> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(tree.path("cache"))) {
        struct stat info { };
        ASSERT_EQ(::lstat(entry.path().c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, S_ISDIR(info.st_mode) ? 0700u : 0600u) << entry.path();
        if (S_ISREG(info.st_mode))
            files.push_back(entry.path().string());
    }
    EXPECT_EQ(files.size(), 1u);
}

} // namespace
