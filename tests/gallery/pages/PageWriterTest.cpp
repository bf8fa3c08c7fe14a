// SPDX-License-Identifier: MIT
// The page writers as the run drives them: through the interface the factory hands out. Every
// writer keeps the promises of PageWriter: pages in order under their names, the list of pages,
// a first page given, finish after the last page, and no half page left by a failure.
#include "ScratchDir.h"

#include "common/Error.h"

#include "gallery/pages/PageNames.h"
#include "gallery/pages/PageWriter.h"
#include "gallery/pages/classic/ClassicPageWriter.h"
#include "gallery/pages/modern/ModernPageWriter.h"
#include "gallery/plan/RunPlan.h"
#include "gallery/run/PageWriterFactory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <typeinfo>
#include <vector>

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
    const PageWriter& chosen = *writer;
    EXPECT_EQ(typeid(chosen), *GetParam().Writer);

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

// The conformance of every writer to the interface, driven side by side as the run drives a
// chain: a plain run of each style, and a site with its photo pages.
struct WriterCase {
    const char* Name;
    std::int32_t Style;
    bool Site;
};

class PageWriterConformanceTest : public testing::TestWithParam<WriterCase> {
protected:
    void SetUp() override
    {
        tree.makeDir("pics");
        tree.makeDir("out");
        GalleryOptions options;
        options.Style = GetParam().Style;
        options.LastDir = tree.path("pics");
        options.OutputFile = tree.path("out/images.html");
        options.UseAmount = true;
        options.Amount = 2;
        if (GetParam().Site) {
            options.Web.SiteFolder = tree.path("out");
            options.Web.Viewer = true;
        }
        plan = makeRunPlan(options);
        for (int i = 0; i < 5; ++i) {
            names.push_back(std::string("p").append(std::to_string(i)).append(".jpg"));
            thumbs.push_back(std::string("thumbs/").append(names.back()));
        }
    }

    PageWriters makeWriters() const { return makePageWriters(plan, PageChainSetup { plan.OutputFile, 5 }); }

    // The numbered page k of the chain, as the run names it.
    std::string page(std::uint64_t k) const { return PageNames(plan.OutputFile, plan.Settings.LastDir).file(k); }

    // The cell of photo i, with its thumbnail, as a site shows every photo.
    PageCell cell(std::size_t i) const
    {
        PageCell shown { names[i], 5 };
        shown.Pictures.set(PictureSize::Thumbnail, CellPicture { thumbs[i], ThumbnailSize { 40, 30 } });
        return shown;
    }

    // Writes the cells as the run does, to every writer: a new page whenever the first's is full.
    static void writeAll(const PageWriters& writers, const std::vector<PageCell>& cells)
    {
        const auto each = [&](const auto& step) {
            for (const std::unique_ptr<PageWriter>& writer : writers)
                step(*writer);
        };
        each([](PageWriter& w) { w.beginPage(); });
        each([](PageWriter& w) { w.beginGroup(); });
        for (const PageCell& shown : cells) {
            if (writers.front()->pageIsFull()) {
                each([](PageWriter& w) { w.endGroup(); });
                each([](PageWriter& w) { w.endPage(); });
                each([](PageWriter& w) { w.beginPage(); });
                each([](PageWriter& w) { w.beginGroup(); });
            }
            each([&](PageWriter& w) { w.writeCell(shown); });
        }
        each([](PageWriter& w) { w.endGroup(); });
        each([](PageWriter& w) { w.endPage(); });
    }

    std::vector<PageCell> cells(std::size_t count) const
    {
        std::vector<PageCell> all;
        for (std::size_t i = 0; i < count; ++i)
            all.push_back(cell(i));
        return all;
    }

    // Every file below the output folder, by its absolute path.
    std::vector<std::string> written() const
    {
        std::vector<std::string> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(tree.path("out")))
            if (!entry.is_directory())
                files.push_back(entry.path().string());
        std::sort(files.begin(), files.end());
        return files;
    }

    // The pages the writers list, by their absolute paths: the numbered pages as the run names
    // them, those of single photos relative to the site folder.
    std::vector<std::string> listed(const PageWriters& writers) const
    {
        std::vector<std::string> all;
        for (const std::unique_ptr<PageWriter>& writer : writers)
            for (const std::string& name : writer->pages())
                all.push_back(writer == writers.front() ? name : plan.SiteFolder + "/" + name);
        std::sort(all.begin(), all.end());
        return all;
    }

    ScratchDir tree;
    RunPlan plan;
    std::vector<std::string> names;
    std::vector<std::string> thumbs;
};

TEST_P(PageWriterConformanceTest, ListsThePagesItPutInPlaceInOrderAndWritesNoOther)
{
    const PageWriters writers = makeWriters();
    ASSERT_EQ(writers.size(), GetParam().Site ? 2u : 1u);
    writeAll(writers, cells(5));
    EXPECT_EQ(writers.front()->pages(), (std::vector<std::string> { page(0), page(1), page(2) }));
    EXPECT_EQ(writers.front()->imagesWritten(), 5);
    for (const std::unique_ptr<PageWriter>& writer : writers)
        writer->finish();
    EXPECT_EQ(written(), listed(writers));
    if (GetParam().Site) {
        EXPECT_EQ(writers.back()->pages().size(), 5u) << "a page for each photo";
    }
}

TEST_P(PageWriterConformanceTest, StartsAtTheGivenPage)
{
    const PageWriters writers = makeWriters();
    for (const std::unique_ptr<PageWriter>& writer : writers)
        writer->startAtPage(2);
    writeAll(writers, cells(1));
    EXPECT_EQ(writers.front()->pages(), std::vector<std::string> { page(2) });
    EXPECT_FALSE(std::filesystem::exists(page(0)));
}

TEST_P(PageWriterConformanceTest, FinishWritesOnlyWhatBelongsToNoNumberedPage)
{
    const PageWriters writers = makeWriters();
    writeAll(writers, cells(5));
    const std::vector<std::string> numbered = writers.front()->pages();
    EXPECT_EQ(written(), listed(writers));
    for (const std::unique_ptr<PageWriter>& writer : writers)
        writer->finish();
    EXPECT_EQ(writers.front()->pages(), numbered);
    EXPECT_EQ(written(), listed(writers));
}

TEST_P(PageWriterConformanceTest, DestroyedWithAPageOpenLeavesThePagesEndedAndNoHalfPage)
{
    {
        const PageWriters writers = makeWriters();
        writeAll(writers, cells(1));
        for (const std::unique_ptr<PageWriter>& writer : writers) {
            writer->beginPage();
            writer->beginGroup();
            writer->writeCell(cell(1));
        }
    }
    EXPECT_EQ(written(), std::vector<std::string> { page(0) });
}

TEST_P(PageWriterConformanceTest, AFailedPageNamesItAndLeavesNoHalfPage)
{
    const PageWriters writers = makeWriters();
    // A folder that is not empty where the second page goes: no page can replace it.
    std::filesystem::create_directories(page(1) + "/kept");
    try {
        writeAll(writers, cells(3));
        FAIL() << "a page replaced a folder";
    } catch (const IoError& error) {
        EXPECT_NE(std::string(error.what()).find(page(1)), std::string::npos) << error.what();
    }
    EXPECT_EQ(writers.front()->pages(), std::vector<std::string> { page(0) });
    EXPECT_EQ(written(), std::vector<std::string> { page(0) });
    EXPECT_TRUE(std::filesystem::is_directory(page(1) + "/kept"));
}

INSTANTIATE_TEST_SUITE_P(Writers, PageWriterConformanceTest,
    testing::Values(WriterCase { "Classic", ClassicStyle, false }, WriterCase { "Modern", ModernStyle, false },
        WriterCase { "ModernSite", ModernStyle, true }),
    [](const testing::TestParamInfo<WriterCase>& paramInfo) { return std::string(paramInfo.param.Name); });

} // namespace
