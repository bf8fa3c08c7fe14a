// SPDX-License-Identifier: MIT
// The pages' folder is settled before any thumbnail is made: a classic run into a missing
// folder fails at once, a modern one makes the folder first.
#include "ScratchDir.h"
#include "TestImages.h"
#include "common/Error.h"
#include "gallery/run/CreateGallery.h"

#include <gtest/gtest.h>

namespace lumigal {
namespace {

using test::ScratchDir;

class GalleryPageFolderTest : public testing::Test {
protected:
    void SetUp() override
    {
        tree.makeDir("pics");
        test::writeTestImage(tree.path("pics/a.jpg"), 40, 20);
        options.LastDir = tree.path("pics");
        options.OutputFile = tree.path("web/images.html");
        options.Thumbnails.Create = true;
        callbacks.ThumbnailMade = [this](std::int64_t, std::int64_t) { ++thumbnails; };
    }

    ScratchDir tree;
    GalleryOptions options;
    GalleryCallbacks callbacks;
    int thumbnails = 0;
};

TEST_F(GalleryPageFolderTest, AMissingFolderOfAClassicPageFailsBeforeAnyThumbnail)
{
    try {
        createGallery(options, callbacks);
        ADD_FAILURE() << "a classic page was written into a missing folder";
    } catch (const IoError& error) {
        EXPECT_EQ(std::string(error.what()),
            "Cannot write the page \"" + tree.path("web/images.html") + "\": No such file or directory");
    }
    EXPECT_EQ(thumbnails, 0);
    EXPECT_EQ(tree.list(), std::vector<std::string> { "pics" });
}

TEST_F(GalleryPageFolderTest, AModernRunMakesTheFolderForItsPagesAndThumbnails)
{
    options.Style = ModernStyle;
    ASSERT_EQ(createGallery(options, callbacks).Outcome, GalleryOutcome::PagesWritten);
    EXPECT_EQ(thumbnails, 1);
    EXPECT_EQ(tree.list("web"), (std::vector<std::string> { "images.html", "thumbs" }));
}

} // namespace
} // namespace lumigal
