// SPDX-License-Identifier: MIT
// Each photo shows a picture of its own, also when two photos' pictures would share a name; a
// photo without such a twin keeps the name of its pictures.
#include "gallery/pictures/PictureRenames.h"
#include "ScratchDir.h"
#include "TestImages.h"
#include "gallery/run/CreateGallery.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace lumigal {
namespace {

using test::ScratchDir;

// The picture a photo's page shows, relative to the site folder.
std::string shownPicture(const ScratchDir& tree, const std::string& photo)
{
    const std::string page = tree.read("site/view/" + photo + ".html");
    const std::string start = "<img src=\"../";
    const std::size_t at = page.find(start);
    if (at == std::string::npos)
        return {};
    const std::size_t from = at + start.size();
    return page.substr(from, page.find('"', from) - from);
}

TEST(PictureRenamesTest, PhotosWhosePicturesWouldShareANameEachShowTheirOwn)
{
    ScratchDir tree;
    tree.makeDir("pics");
    const std::pair<const char*, std::pair<int, int>> photos[] = {
        { "x.gif", { 40, 30 } }, // its pictures get ".png" appended: "x.gif.png"
        { "x.gif.png", { 40, 20 } }, // its pictures keep its name: "x.gif.png" too
        { "x.webp", { 30, 40 } },
        { "x.webp.jpg", { 40, 10 } },
        { "y.gif", { 40, 30 } },
        { "z.png", { 40, 30 } },
    };
    for (const auto& [name, size] : photos)
        test::writeTestImage(tree.path(std::string("pics/") + name), size.first, size.second);
    GalleryOptions options;
    options.LastDir = tree.path("pics");
    options.WEBP = true;
    options.Thumbnails.LargeSize = 20;
    options.Web.SiteFolder = tree.path("site");
    options.Web.Viewer = true;
    createGallery(options);

    for (const auto& [name, size] : photos) {
        const std::string picture = shownPicture(tree, name);
        const auto [width, height] = test::pictureSize(tree.path("site/" + picture));
        // The longer edge is 20 pixels: the other tells whose picture it is.
        EXPECT_EQ(size.first > size.second ? height : width,
            size.first > size.second ? 20 * size.second / size.first : 20 * size.first / size.second)
            << name << " shows " << picture;
    }
    // The photos without a twin keep their pictures' names.
    EXPECT_EQ(shownPicture(tree, "y.gif"), "large/y.gif.png");
    EXPECT_EQ(shownPicture(tree, "z.png"), "large/z.png");
    EXPECT_NE(shownPicture(tree, "x.gif"), shownPicture(tree, "x.gif.png"));

    // The names are the same on the next run, which finds every picture made.
    const std::string page = tree.read("site/view/x.gif.html");
    createGallery(options);
    EXPECT_EQ(tree.read("site/view/x.gif.html"), page);
}

} // namespace
} // namespace lumigal
