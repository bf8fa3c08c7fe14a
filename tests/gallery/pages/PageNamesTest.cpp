// SPDX-License-Identifier: MIT
#include "gallery/pages/PageNames.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace lumigal {
namespace {

TEST(PageNamesFileNameTest, PageFileNamesNumberFromTheSecondPage)
{
    EXPECT_EQ(pageFileName("images.html", 0), "images.html");
    EXPECT_EQ(pageFileName("images.html", 1), "images_1.html");
    EXPECT_EQ(pageFileName("images.html", 70000), "images_70000.html");
    EXPECT_EQ(pageFileName("gallery", 2), "gallery_2");
    // The dot belongs to a folder, so the name has no extension and the number goes at the very
    // end.
    EXPECT_EQ(pageFileName("/home/my.dir/gallery", 1), "/home/my.dir/gallery_1");
    // With several dots, the number goes before the last one.
    EXPECT_EQ(pageFileName("/web/a.b.htm", 3), "/web/a.b_3.htm");
}

struct PageNamesCase {
    const char* Name;
    const char* outputFile;
    // Decides how pages after the first are named: inside this folder they become relative to it,
    // elsewhere they keep the full path.
    const char* imageDir;
    // Needs three entries, as does links: the test indexes both from 0 to 2 without checking their
    // size.
    std::vector<std::string> files; // pages 0, 1, 2
    std::vector<std::string> links;
};

class PageNamesTest : public testing::TestWithParam<PageNamesCase> { };

// Compares two views of the same page: file() is the name the page is written under, link() the
// one other pages refer to it by.
TEST_P(PageNamesTest, FilesKeepTheOutputNameForPageZeroAndLinksUseTheShortForm)
{
    const PageNamesCase& c = GetParam();
    const PageNames names(c.outputFile, c.imageDir);
    for (std::uint64_t k = 0; k < 3; ++k) {
        EXPECT_EQ(names.file(k), c.files[k]) << k;
        EXPECT_EQ(names.link(k), c.links[k]) << k;
    }
}

// For "/pics/web/g.html" with images in "/pics", page 0 keeps the given path, page 1 is the file
// "web/g_1.html", and its link is "g_1.html", as the pages lie side by side. "/pics2/images"
// merely shares a prefix with "/pics", so nothing is cut from its files or links. With "/" as the
// image folder, just the leading separator is cut.
INSTANTIATE_TEST_SUITE_P(Cases, PageNamesTest,
    testing::Values(
        PageNamesCase { "ARelativeName", "images.html", "/pics", { "images.html", "images_1.html", "images_2.html" },
            { "images.html", "images_1.html", "images_2.html" } },
        PageNamesCase { "InTheImageFolder", "/pics/gallery.htm", "/pics",
            { "/pics/gallery.htm", "gallery_1.htm", "gallery_2.htm" },
            { "gallery.htm", "gallery_1.htm", "gallery_2.htm" } },
        PageNamesCase { "InASubfolder", "/pics/web/g.html", "/pics",
            { "/pics/web/g.html", "web/g_1.html", "web/g_2.html" }, { "g.html", "g_1.html", "g_2.html" } },
        PageNamesCase { "InAFolderWithTheSamePrefix", "/pics2/images", "/pics",
            { "/pics2/images", "/pics2/images_1", "/pics2/images_2" },
            { "/pics2/images", "/pics2/images_1", "/pics2/images_2" } },
        PageNamesCase { "WithTheRootAsImageFolder", "/a.html", "/", { "/a.html", "a_1.html", "a_2.html" },
            { "a.html", "a_1.html", "a_2.html" } }),
    [](const testing::TestParamInfo<PageNamesCase>& paramInfo) { return std::string(paramInfo.param.Name); });

} // namespace
} // namespace lumigal
