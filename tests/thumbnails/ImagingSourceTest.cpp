// SPDX-License-Identifier: MIT
// Only regular files are decoded: an image swapped for a FIFO, a device or a folder after the
// search is unreadable at once, never waited on. Links to regular files are still followed.
#include "FifoWatchdog.h"
#include "ScratchDir.h"
#include "TestImages.h"
#include "thumbnails/ImagingModule.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace lumigal {
namespace {

using test::ScratchDir;

struct SpecialFile {
    const char* Name;
    const char* Path; ///< relative paths lie in a scratch folder holding fifo.jpg, a FIFO
    const char* Reason;
};

void PrintTo(const SpecialFile& value, std::ostream* out)
{
    *out << value.Name;
}

class ImagingSourceTest : public testing::TestWithParam<SpecialFile> { };

TEST_P(ImagingSourceTest, IsUnreadableAtOnceWithItsReason)
{
    const SpecialFile& special = GetParam();
    const ScratchDir dir;
    ASSERT_EQ(::mkfifo(dir.path("fifo.jpg").c_str(), 0600), 0);
    dir.makeSymlink(dir.path("fifo.jpg"), "link.jpg");
    dir.makeDir("folder.jpg");
    const std::string path = special.Path[0] == '/' ? special.Path : dir.path(special.Path);

    std::string message;
    EXPECT_TRUE(test::endsWithoutWaitingFor(dir.path("fifo.jpg"), [&] {
        try {
            ImagingModule::shared().makeThumbnails(path, { PictureRequest { ThumbnailSpec {}, true } });
        } catch (const ThumbnailError& error) {
            message = error.what();
        }
    })) << "waited for a writer";
    EXPECT_EQ(message, "Cannot read the image \"" + path + "\": " + special.Reason);
}

INSTANTIATE_TEST_SUITE_P(Files, ImagingSourceTest,
    testing::Values(SpecialFile { "AFifo", "fifo.jpg", "it is not a regular file" },
        SpecialFile { "ALinkToAFifo", "link.jpg", "it is not a regular file" },
        SpecialFile { "ADevice", "/dev/null", "it is not a regular file" },
        SpecialFile { "AFolder", "folder.jpg", "it is a folder, not a file" },
        SpecialFile { "AMissingFile", "missing.jpg", "No such file or directory" }),
    [](const auto& paramInfo) { return std::string(paramInfo.param.Name); });

TEST(ImagingSourceLinkTest, ALinkToAnImageIsFollowed)
{
    const ScratchDir dir;
    test::writeTestImage(dir.path("a.jpg"), 400, 300);
    dir.makeSymlink(dir.path("a.jpg"), "link.jpg");
    EXPECT_EQ(ImagingModule::shared()
                  .makeThumbnails(dir.path("link.jpg"), { PictureRequest { ThumbnailSpec { 100, 100, 85 }, true } })
                  .front()
                  .Size,
        (ThumbnailSize { 100, 75 }));
}

} // namespace
} // namespace lumigal
