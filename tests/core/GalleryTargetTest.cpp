// SPDX-License-Identifier: MIT
// What a run meets at its page names: it replaces files and links, and refuses anything else.
#include "ScratchDir.h"

#include "common/Error.h"
#include "gallery/CreateGallery.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

using namespace lumigal;
using lumigal::test::ScratchDir;

namespace {

struct PageTargetCase {
    const char* name;
    bool (*make)(const std::string& path); // false when this system or user cannot make it
};

const PageTargetCase PageTargets[] = {
    { "Folder", [](const std::string& p) { return mkdir(p.c_str(), 0755) == 0; } },
    { "Fifo", [](const std::string& p) { return mkfifo(p.c_str(), 0644) == 0; } },
    { "CharacterDevice", [](const std::string& p) { return mknod(p.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0; } },
};

class GalleryTargetTest : public testing::TestWithParam<PageTargetCase> { };

// The last page of a chain of three is the one in the way: the run still writes nothing.
TEST_P(GalleryTargetTest, RefusesTheRunBeforeWritingAnyPage)
{
    ScratchDir tree;
    tree.makeFile("pics/a.jpg");
    tree.makeFile("pics/b.jpg");
    tree.makeFile("pics/c.jpg");
    if (!GetParam().make(tree.path("pics/images_2.html")))
        GTEST_SKIP() << "cannot make a " << GetParam().name << " here";
    GalleryOptions options;
    options.LastDir = tree.path("pics");
    options.UseAmount = true;
    options.Amount = 1;
    std::vector<std::string> pages;
    GalleryCallbacks callbacks;
    callbacks.PageWritten = [&](const std::string& page) { pages.push_back(page); };
    try {
        createGallery(options, callbacks);
        ADD_FAILURE() << "the run replaced a " << GetParam().name;
    } catch (const IoError& error) {
        EXPECT_EQ(std::string(error.what()).rfind("Cannot write the page \"images_2.html\": it is a ", 0), 0u)
            << error.what();
    }
    EXPECT_TRUE(pages.empty());
    EXPECT_EQ(tree.list("pics"), (std::vector<std::string> { "a.jpg", "b.jpg", "c.jpg", "images_2.html" }));
    struct stat info { };
    ASSERT_EQ(lstat(tree.path("pics/images_2.html").c_str(), &info), 0);
    EXPECT_FALSE(S_ISREG(info.st_mode));
}

INSTANTIATE_TEST_SUITE_P(Kinds, GalleryTargetTest, testing::ValuesIn(PageTargets),
    [](const testing::TestParamInfo<PageTargetCase>& info) { return std::string(info.param.name); });

} // namespace
