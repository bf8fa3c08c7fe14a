// SPDX-License-Identifier: MIT
// The page writers as the run drives them: through the interface the factory hands out.
#include "ScratchDir.h"

#include "gallery/pages/PageWriter.h"
#include "gallery/pages/classic/ClassicPageWriter.h"
#include "gallery/pages/modern/ModernPageWriter.h"
#include "gallery/plan/RunPlan.h"
#include "gallery/run/PageWriterFactory.h"

#include <gtest/gtest.h>

#include <typeinfo>

using namespace lumigal;
using lumigal::test::ScratchDir;

namespace {

struct StyleCase {
    const char* Name;
    std::int32_t Style;
    const std::type_info* Writer;
    const char* FirstLine; ///< how the writer's pages begin
};

class PageWriterTest : public testing::TestWithParam<StyleCase> {
protected:
    void SetUp() override
    {
        options.Style = GetParam().Style;
        options.LastDir = tree.path("pics");
        options.OutputFile = tree.path("site/images.html");
        tree.makeDir("site");
    }

    ScratchDir tree;
    GalleryOptions options;
};

TEST_P(PageWriterTest, FactoryChoosesTheWriterOfTheStyle)
{
    const RunPlan plan = makeRunPlan(options);
    const PageWriters writers = makePageWriters(plan, PageChainSetup { plan.OutputFile, 1 });
    ASSERT_EQ(writers.size(), 1u);
    PageWriter* writer = writers.front().get();
    EXPECT_EQ(typeid(*writer), *GetParam().Writer);

    writer->beginPage();
    writer->beginGroup();
    writer->writeCell(PageCell { "a.jpg", 5, {} });
    writer->endGroup();
    writer->endPage();
    EXPECT_EQ(writer->imagesWritten(), 1);
    EXPECT_EQ(writer->pages(), std::vector<std::string> { options.OutputFile });
    EXPECT_TRUE(tree.read("site/images.html").starts_with(GetParam().FirstLine));
}

TEST_P(PageWriterTest, DestroyedWithAPageOpenLeavesNothingBehind)
{
    {
        const RunPlan plan = makeRunPlan(options);
        const std::unique_ptr<PageWriter> writer
            = std::move(makePageWriters(plan, PageChainSetup { plan.OutputFile, 2 }).front());
        writer->beginPage();
        writer->beginGroup();
        writer->writeCell(PageCell { "a.jpg", 5, {} });
    }
    EXPECT_EQ(tree.list("site"), std::vector<std::string> {});
}

INSTANTIATE_TEST_SUITE_P(Styles, PageWriterTest,
    testing::Values(StyleCase { "Classic", ClassicStyle, &typeid(ClassicPageWriter), "<HTML>\r\n" },
        StyleCase { "Modern", ModernStyle, &typeid(ModernPageWriter), "<!DOCTYPE html>\n" },
        // The settings never hold another style; a caller's stray value still gets pages.
        StyleCase { "UnknownIsClassic", ModernStyle + 1, &typeid(ClassicPageWriter), "<HTML>\r\n" }),
    [](const testing::TestParamInfo<StyleCase>& paramInfo) { return std::string(paramInfo.param.Name); });

} // namespace
