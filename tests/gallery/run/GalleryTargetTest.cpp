// SPDX-License-Identifier: MIT
// What a run meets at its page names: it replaces files and links, and refuses anything else.
#include "ScratchDir.h"

#include "common/Error.h"
#include "common/PathRules.h"
#include "gallery/run/CreateGallery.h"

#include <climits>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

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
    [](const testing::TestParamInfo<PageTargetCase>& paramInfo) { return std::string(paramInfo.param.name); });

struct LongNameCase {
    const char* name;
    // Makes what the output name needs and returns it, relative to the image folder "pics",
    // sized so that page 10 is the first whose name is too long; empty when it cannot be made.
    std::string (*make)(const ScratchDir& tree, std::size_t nameMax);
    const char* says; // what the error says after the page's name
};

void PrintTo(const LongNameCase& c, std::ostream* os)
{
    *os << c.name;
}

// "_1" to "_9" still fit; "_10" is one byte too many.
std::string nameTooLongFromPageTen(const ScratchDir&, std::size_t nameMax)
{
    return std::string(nameMax - 2 - 5, 'n') + ".html";
}

// The same with the whole path: the pages are opened by their names relative to the image
// folder, and each is first written under a temporary name eight bytes longer.
std::string pathTooLongFromPageTen(const ScratchDir& tree, std::size_t)
{
    std::string folder;
    for (int i = 0; i < 20; ++i)
        folder += std::string(i == 0 ? 0 : 1, '/') + std::string(200, 'd');
    const std::size_t pageZero = PATH_MAX - 8 - 3;
    const std::size_t file = pageZero - folder.size() - 1;
    if (tree.path("pics/" + folder).size() >= PATH_MAX || file < 6)
        return {};
    tree.makeDir("pics/" + folder);
    return folder + "/" + std::string(file - 5, 'p') + ".html";
}

class GalleryPageNameTest : public testing::TestWithParam<LongNameCase> { };

// Nothing is written when a page of the chain can never be made, however late in the chain.
TEST_P(GalleryPageNameTest, RefusesTheRunBeforeWritingAnyPage)
{
    ScratchDir tree;
    for (int i = 0; i < 11; ++i)
        tree.makeFile("pics/" + std::to_string(i) + ".jpg");
    const long nameMax = pathconf(tree.root().c_str(), _PC_NAME_MAX);
    ASSERT_GT(nameMax, 16);
    GalleryOptions options;
    options.LastDir = tree.path("pics");
    options.OutputFile = GetParam().make(tree, static_cast<std::size_t>(nameMax));
    if (options.OutputFile.empty())
        GTEST_SKIP() << "the scratch folder's path is too long for this case";
    options.UseAmount = true;
    options.Amount = 1;
    std::vector<std::string> pages;
    GalleryCallbacks callbacks;
    callbacks.PageWritten = [&](const std::string& page) { pages.push_back(page); };
    const std::string tenth = options.OutputFile.substr(0, options.OutputFile.size() - 5) + "_10.html";
    try {
        createGallery(options, callbacks);
        ADD_FAILURE() << "the run wrote pages it cannot complete";
    } catch (const Error& error) {
        EXPECT_EQ(std::string(error.what()).rfind("The page \"" + tenth + "\" " + GetParam().says, 0), 0u)
            << error.what();
        EXPECT_NE(std::string(error.what()).find("Nothing was written"), std::string::npos) << error.what();
    }
    EXPECT_TRUE(pages.empty());
    const std::string folder = "pics/" + std::string(paths::parentDir(options.OutputFile));
    for (const std::string& name : tree.list(folder))
        EXPECT_FALSE(name.ends_with(".html")) << name;
}

INSTANTIATE_TEST_SUITE_P(Names, GalleryPageNameTest,
    testing::Values(LongNameCase { "FileNameTooLongFromPageTen", nameTooLongFromPageTen, "has a file name of " },
        LongNameCase { "PathTooLongFromPageTen", pathTooLongFromPageTen, "has a path of " }),
    [](const testing::TestParamInfo<LongNameCase>& paramInfo) { return std::string(paramInfo.param.name); });

} // namespace
