// SPDX-License-Identifier: MIT
// Finding and loading the imaging module, and refusing what is not one.
#include "thumbnails/ImagingModule.h"
#include "ScratchDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace lumigal {
namespace {

TEST(ImagingModuleTest, TheProgramFindsTheModuleOfItsOwnBuild)
{
    // Test programs lie in the build's program folder like the real ones.
    EXPECT_EQ(ImagingModule::defaultPath(), std::filesystem::weakly_canonical(LUMIGAL_TEST_IMAGING_MODULE).string());
    EXPECT_NO_THROW(ImagingModule::load(ImagingModule::defaultPath()));
}

struct RefusedModule {
    const char* Name;
    std::string Path; ///< relative paths lie in a scratch folder
    const char* Reason; ///< the end of the message after the quoted path
};

class ImagingModuleRefusalTest : public testing::TestWithParam<RefusedModule> { };

TEST_P(ImagingModuleRefusalTest, TheMessageNamesTheFileAndWhy)
{
    const test::ScratchDir dir;
    std::ofstream(dir.path("text.so")) << "not a module\n";
    const RefusedModule& refused = GetParam();
    const std::string path = refused.Path.starts_with('/') ? refused.Path : dir.path(refused.Path);
    try {
        ImagingModule::load(path);
        FAIL() << "loaded " << path;
    } catch (const Error& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find("\"" + path + "\""), std::string::npos) << message;
        EXPECT_NE(message.find(refused.Reason), std::string::npos) << message;
    }
}

INSTANTIATE_TEST_SUITE_P(Modules, ImagingModuleRefusalTest,
    testing::Values(RefusedModule { "AMissingFile", "missing.so", "which cannot be loaded: cannot open shared object" },
        RefusedModule { "AFileThatIsNoLibrary", "text.so", "which cannot be loaded: " },
        RefusedModule { "AModuleOfAnotherVersion", LUMIGAL_TEST_OTHER_VERSION_MODULE, "belongs to another version" },
        RefusedModule {
            "AModuleWithoutTheFunctions", LUMIGAL_TEST_INCOMPLETE_MODULE, "lacks lumigalImagingMakeThumbnail" }),
    [](const auto& paramInfo) { return std::string(paramInfo.param.Name); });

} // namespace
} // namespace lumigal
