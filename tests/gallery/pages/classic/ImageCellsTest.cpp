// SPDX-License-Identifier: MIT
// The parts of a classic page's image cells.
#include "ScratchDir.h"

#include "gallery/pages/classic/ClassicPageWriter.h"
#include "gallery/plan/RunPlan.h"
#include "settings/GalleryOptions.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <string>
#include <utility>

namespace lumigal {
namespace {

// Checks two details of image cells without running the whole generator. The first test feeds
// chosen sizes straight to ClassicPageWriter and looks for their text in the finished page; the
// second asks for the URL prefix of several run plans. Both build the plan from GalleryOptions
// with makeRunPlan.
TEST(ImageCellsTest, SizeTextHasOneDotBeforeTheLastThreeDigits)
{
    // The last size is beyond the range of a signed 32-bit number, so a narrower type on the way
    // would show up here.
    const std::pair<std::int64_t, const char*> sizes[]
        = { { 0, "0" }, { 999, "999" }, { 1000, "1.000" }, { 1234567, "1234.567" }, { 3221225472, "3221225.472" } };
    test::ScratchDir tree;
    GalleryOptions options;
    options.LastDir = tree.path("pics");
    tree.makeDir("pics");
    const RunPlan plan = makeRunPlan(options);
    ClassicPageWriter writer(plan, PageChainSetup { plan.OutputFile, static_cast<std::int64_t>(std::size(sizes)) });
    // The calls are nested as page, then group, then cells, and the page is read only after
    // endPage.
    writer.beginPage();
    writer.beginGroup();
    for (const auto& [size, text] : sizes)
        writer.writeCell(PageCell { "a.jpg", size });
    writer.endGroup();
    writer.endPage();

    const std::string page = tree.read("pics/images.html");
    // The line break in front and "byte" behind pin the whole number, so "999" cannot match inside
    // a longer one.
    for (const auto& [size, text] : sizes)
        EXPECT_NE(page.find(std::string("\r\n      a.jpg&nbsp;&nbsp;") + text + "&nbsp;byte<p>\r\n"), std::string::npos)
            << size << "\n"
            << page;
}

TEST(ImageCellsTest, UrlPrefixOnlyWhenTheOutputIsNamedByAPath)
{
    GalleryOptions options;
    options.LastDir = "/home/ann/Photos";
    EXPECT_EQ(imageUrlPrefix(makeRunPlan(options)), "");
    options.OutputFile = "/srv/web/images.html";
    EXPECT_EQ(imageUrlPrefix(makeRunPlan(options)), "file:///home/ann/Photos/");
    options.LastDir = std::string("/");
    // The root already ends in a slash, so no second one may be added.
    EXPECT_EQ(imageUrlPrefix(makeRunPlan(options)), "file:///");
}

} // namespace
} // namespace lumigal
