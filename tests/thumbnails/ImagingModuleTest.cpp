// SPDX-License-Identifier: MIT
// Finding and loading the imaging module, and refusing what is not one.
#include "thumbnails/ImagingModule.h"
#include "FifoWatchdog.h"
#include "ScratchDir.h"
#include "thumbnails/ThumbnailMaker.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/stat.h>

namespace lumigal {
namespace {

TEST(ImagingModuleTest, TheProgramFindsTheModuleOfItsOwnBuild)
{
    // Test programs lie in the build's program folder like the real ones.
    EXPECT_EQ(ImagingModule::defaultPath(), std::filesystem::weakly_canonical(LUMIGAL_TEST_IMAGING_MODULE).string());
    EXPECT_NO_THROW(ImagingModule::load(ImagingModule::defaultPath()));
}

// Whether the library has a decoder for a suffix, looked up by the name alone: a format whose
// plugin is missing is told apart from one that is there before any image is decoded.
struct ReadableSuffix {
    const char* Name;
    const char* Suffix;
    bool Readable;
};

class ImagingModuleReadsTest : public testing::TestWithParam<ReadableSuffix> { };

TEST_P(ImagingModuleReadsTest, KnowsWhichSuffixesItsLibraryReads)
{
    const ReadableSuffix& c = GetParam();
    EXPECT_EQ(ImagingModule::load(ImagingModule::defaultPath()).canRead(c.Suffix), c.Readable);
    EXPECT_EQ(imagingLibraryReads(c.Suffix), c.Readable);
}

INSTANTIATE_TEST_SUITE_P(Suffixes, ImagingModuleReadsTest,
    testing::Values(ReadableSuffix { "Jpg", ".jpg", true }, ReadableSuffix { "JpegInCapitals", ".JPEG", true },
        ReadableSuffix { "Gif", ".gif", true }, ReadableSuffix { "Png", ".png", true },
        ReadableSuffix { "Webp", ".webp", true }, ReadableSuffix { "AFormatNoLibraryKnows", ".lumigal-none", false },
        ReadableSuffix { "ANameWithoutItsDot", "jpg", false }, ReadableSuffix { "Nothing", "", false }),
    [](const auto& paramInfo) { return std::string(paramInfo.param.Name); });

struct RefusedModule {
    const char* Name;
    std::string Path; ///< relative paths lie in a scratch folder
    const char* Reason; ///< the end of the message after the quoted path
    void (*Make)(const std::string& path) = nullptr; ///< puts the file there
};

void copyModuleStart(const std::string& path, std::size_t (*length)(std::size_t size))
{
    std::ifstream module(LUMIGAL_TEST_IMAGING_MODULE, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(module)), {});
    std::ofstream(path, std::ios::binary) << bytes.substr(0, length(bytes.size()));
}

// The headers whole, the code and data they map cut off: loading it would fault on the
// missing pages.
void makeModuleCutAfterItsHeaders(const std::string& path)
{
    copyModuleStart(path, [](std::size_t) -> std::size_t { return 4096; });
}

void makeHalfModule(const std::string& path)
{
    copyModuleStart(path, [](std::size_t size) { return size / 2; });
}

void makeFifo(const std::string& path)
{
    ::mkfifo(path.c_str(), 0600);
}

void makeEmptyFile(const std::string& path)
{
    std::ofstream { path };
}

void makeFolder(const std::string& path)
{
    std::filesystem::create_directory(path);
}

class ImagingModuleRefusalTest : public testing::TestWithParam<RefusedModule> { };

TEST_P(ImagingModuleRefusalTest, TheMessageNamesTheFileAndWhy)
{
    const test::ScratchDir dir;
    std::ofstream(dir.path("text.so")) << "not a module\n";
    const RefusedModule& refused = GetParam();
    const std::string path = refused.Path.starts_with('/') ? refused.Path : dir.path(refused.Path);
    if (refused.Make)
        refused.Make(path);
    // A FIFO must not be opened for loading: that would wait for a writer.
    EXPECT_TRUE(test::endsWithoutWaitingFor(path, [&] {
        try {
            ImagingModule::load(path);
            ADD_FAILURE() << "loaded " << path;
        } catch (const Error& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find("\"" + path + "\""), std::string::npos) << message;
            EXPECT_NE(message.find(refused.Reason), std::string::npos) << message;
        }
    })) << "waited for a writer";
}

INSTANTIATE_TEST_SUITE_P(Modules, ImagingModuleRefusalTest,
    testing::Values(RefusedModule { "AMissingFile", "missing.so", "which cannot be loaded: cannot open shared object" },
        RefusedModule { "AFileThatIsNoLibrary", "text.so", "which cannot be loaded: " },
        RefusedModule { "AModuleOfAnotherVersion", LUMIGAL_TEST_OTHER_VERSION_MODULE, "belongs to another version" },
        RefusedModule {
            "AModuleWithoutTheFunctions", LUMIGAL_TEST_INCOMPLETE_MODULE, "lacks lumigalImagingMakeThumbnails." },
        RefusedModule { "ACopyCutAfterItsHeaders", "cut.so",
            "which cannot be loaded: it is truncated, shorter than its headers say.", makeModuleCutAfterItsHeaders },
        RefusedModule { "AHalfCopy", "half.so",
            "which cannot be loaded: it is truncated, shorter than its headers say.", makeHalfModule },
        RefusedModule { "AFifo", "fifo.so", "which cannot be loaded: it is not a regular file.", makeFifo },
        RefusedModule { "AnEmptyFile", "empty.so", "which cannot be loaded: it is empty.", makeEmptyFile },
        RefusedModule { "AFolder", "folder.so", "which cannot be loaded: it is a folder, not a file.", makeFolder }),
    [](const auto& paramInfo) { return std::string(paramInfo.param.Name); });

} // namespace
} // namespace lumigal
