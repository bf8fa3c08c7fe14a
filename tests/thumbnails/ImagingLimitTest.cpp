// SPDX-License-Identifier: MIT
// Images of more pixels than the limit are refused from their header, before any pixel is
// decoded, so that a small file claiming a huge image cannot take the machine's memory.
#include "BombImages.h"
#include "ScratchDir.h"
#include "TestImages.h"
#include "gallery/run/CreateGallery.h"
#include "thumbnails/ImagingModule.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

// Writes images that claim far more pixels than the limit and checks their refusal in a direct
// call to the imaging module, in a gallery run and in a separate probe process. One table of bombs
// feeds both the parameterized refusal test and the memory test, so a new row is covered by both.
// The tests between them pin down the limit's exact edge, its absence from the thumbnail key and
// its way in from the settings.
extern char** environ;

namespace lumigal {
namespace {

using test::ScratchDir;

// Name becomes the end of the test's name, so it has to be unique and made of letters and digits.
// Write is called with the path of File in a scratch folder and with Width and Height, which the
// error is later expected to report.
struct Bomb {
    const char* Name;
    const char* File;
    void (*Write)(const std::string& path, int width, int height);
    int Width;
    int Height;
};

// Each needs well over a gigabyte (the PNG close to one) when decoded.
const Bomb Bombs[] = {
    { "ProgressiveJpeg", "progressive.jpg", test::writeJpegBomb, 30000, 30000 },
    { "InterlacedPngOf16Bits", "interlaced.png", test::writePngBomb, 12000, 12000 },
    { "GifFrame", "frame.gif", test::writeGifBomb, 20000, 20000 },
};

// GoogleTest finds this through the argument's namespace; without it a failing case would be
// printed as the raw bytes of the struct.
void PrintTo(const Bomb& value, std::ostream* out)
{
    *out << value.Name;
}

class ImagingLimitTest : public testing::TestWithParam<Bomb> { };

TEST_P(ImagingLimitTest, AnImageOverTheLimitIsRefusedWithTheLimitNamed)
{
    const Bomb& bomb = GetParam();
    const ScratchDir dir;
    const std::string path = dir.path(bomb.File);
    bomb.Write(path, bomb.Width, bomb.Height);
    try {
        // The default spec carries the limit of 100000000 pixels; even the smallest bomb, 12000 x
        // 12000, has 144000000. An exception of an unrelated type isn't caught below and fails the
        // test as well.
        ImagingModule::shared().makeThumbnails(path, { PictureRequest { ThumbnailSpec {}, true } });
        FAIL() << "made a thumbnail of " << path;
    } catch (const ImageTooLargeError& error) {
        EXPECT_EQ(std::string(error.what()),
            "The image \"" + path + "\" has " + std::to_string(bomb.Width) + "x" + std::to_string(bomb.Height)
                + " pixels, which exceeds the limit of 100000000 pixels ([Thumbnails] MaxPixels)");
        EXPECT_EQ(error.width(), bomb.Width);
        EXPECT_EQ(error.height(), bomb.Height);
        EXPECT_EQ(error.limit(), 100000000);
    }
}

INSTANTIATE_TEST_SUITE_P(Bombs, ImagingLimitTest, testing::ValuesIn(Bombs),
    [](const auto& paramInfo) { return std::string(paramInfo.param.Name); });

TEST(ImagingLimitBoundTest, AnImageOfExactlyTheLimitIsMadeAndOneMoreIsNot)
{
    const ScratchDir dir;
    const std::string path = dir.path("a.png");
    test::writeTestImage(path, 400, 300);
    ThumbnailSpec spec { 100, 100, 85 };
    // The limit is inclusive: 120000 pixels pass at 120000 and are refused at 119999. Fitting
    // 400x300 into 100x100 scales by a quarter, hence 100x75.
    spec.MaxPixels = 400 * 300;
    EXPECT_EQ(ImagingModule::shared().makeThumbnails(path, { PictureRequest { spec, false } }).front().Size,
        (ThumbnailSize { 100, 75 }));
    spec.MaxPixels = 400 * 300 - 1;
    EXPECT_THROW(ImagingModule::shared().makeThumbnails(path, { PictureRequest { spec, false } }), ThumbnailError);
}

TEST(ImagingLimitBoundTest, TheLimitDoesNotChangeTheThumbnailsKey)
{
    ThumbnailSpec spec;
    const std::string key = spec.key();
    spec.MaxPixels = 5000000;
    EXPECT_EQ(spec.key(), key);
}

TEST(ImagingLimitBoundTest, ARunTakesTheLimitFromItsSettings)
{
    // The default stands in two structs, and this keeps them equal.
    EXPECT_EQ(ThumbnailSpec {}.MaxPixels, GalleryOptions {}.Thumbnails.MaxPixels);
    const ScratchDir tree;
    tree.makeDir("pics");
    // 1250 x 800 is exactly the limit set below, while 1252 x 800 is 1001600. The second must be
    // reported as too large and not as unreadable.
    test::writeTestImage(tree.path("pics/a.png"), 1250, 800); // a million pixels
    test::writeTestImage(tree.path("pics/b.png"), 1252, 800);
    GalleryOptions options;
    options.LastDir = tree.path("pics");
    options.Thumbnails.Create = true;
    options.Thumbnails.MaxPixels = 1000000;
    const GalleryResult result = createGallery(options);
    EXPECT_EQ(result.Unreadable, std::vector<std::string> {});
    const OversizedImage b { tree.path("pics/b.png"), ThumbnailSize { 1252, 800 }, 1000000 };
    EXPECT_EQ(result.TooLarge, std::vector<OversizedImage> { b });
}

// A run over all the bombs at once, one a core, in a process of its own whose peak resident
// memory the kernel reports when it ends. Resident rather than reserved memory: the address
// sanitizer reserves terabytes of address space up front.
TEST(ImagingLimitMemoryTest, ARunOverBombsStaysWithinAFewHundredMegabytes)
{
    const ScratchDir dir;
    std::vector<std::string> args { LUMIGAL_TEST_THUMBNAIL_PROBE, dir.path("thumbs") };
    for (const Bomb& bomb : Bombs) {
        args.push_back(dir.path(bomb.File));
        bomb.Write(args.back(), bomb.Width, bomb.Height);
    }
    // These pointers lead into the strings of args, so args must not grow or change until the
    // probe is spawned.
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Descriptor 1 is the probe's standard output, which is compared with the expected list at the
    // end.
    posix_spawn_file_actions_addopen(&actions, 1, dir.path("unreadable.txt").c_str(), O_WRONLY | O_CREAT, 0644);
    pid_t child = 0;
    ASSERT_EQ(posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    struct rusage usage { };
    // wait4 gives the usage of this one child, unmixed with that of other children of the test
    // program.
    ASSERT_EQ(::wait4(child, &status, 0, &usage), child);

    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    // Linux reports ru_maxrss in KiB, so this is 600 MiB.
    constexpr long BoundKiB = 600 * 1024;
    EXPECT_LT(usage.ru_maxrss, BoundKiB) << "peak resident memory in KiB";
    // The first two arguments are the program and the thumbnail folder; the images start at index
    // 2. The probe has to list every bomb in the order given, however the work was shared out.
    std::string unreadable;
    for (std::size_t i = 2; i < args.size(); ++i)
        unreadable += args[i] + "\n";
    EXPECT_EQ(ScratchDir::readFile(dir.path("unreadable.txt")), unreadable);
}

} // namespace
} // namespace lumigal
