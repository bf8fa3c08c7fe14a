// SPDX-License-Identifier: MIT
// Modern pages captioned, detailed and ordered by what the photos say about themselves.
#include "ScratchDir.h"

#include "gallery/run/CreateGallery.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <vector>

using namespace lumigal;
using lumigal::test::ScratchDir;

namespace {

// An image in tree drawn by vips and given tags by exiftool ("-XMP-dc:Title=Harbour").
std::string taggedJpeg(
    const ScratchDir& tree, const std::string& relative, const std::string& tags, std::int64_t fileTime)
{
    std::string path = tree.path(relative);
    // Both the "[strip]" save option and the path sit inside single quotes, so the shell passes
    // the brackets on untouched. Stripping makes the given tags the only ones a test depends on.
    std::string command = "vips black '" + path + "[strip]' 2 2";
    // With empty tags exiftool is not run, so the image stays without metadata.
    if (!tags.empty())
        command += " && exiftool -q -q -overwrite_original " + tags + " '" + path + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    // The times are set last because exiftool rewrites the image and would leave it with a fresh
    // modification time.
    const timespec times[2] = { { fileTime, 0 }, { fileTime, 0 } };
    EXPECT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    return path;
}

// What a page holds between "<main>" and "</main>".
std::string mainPart(const std::string& page)
{
    // The 7 below is the length of "<main>" and its line break. A page without the markers comes
    // back whole, so the failed comparison shows it.
    const std::size_t begin = page.find("<main>\n");
    const std::size_t end = page.find("</main>\n");
    if (begin == std::string::npos || end == std::string::npos)
        return "(no main part) " + page;
    return page.substr(begin + 7, end - begin - 7);
}

// Builds the markup expected for one image. Both alt and caption go in as given, so callers pass
// them already escaped, and the tests pass lazy as false just for the first figure of a page.
std::string figure(const std::string& src, const std::string& alt, bool lazy, const std::string& caption)
{
    return "<figure>\n<img src=\"" + src + "\" alt=\"" + alt + "\""
        + (lazy ? " loading=\"lazy\" decoding=\"async\"" : "") + ">\n<figcaption>" + caption
        + "</figcaption>\n</figure>\n";
}

// Gives each test three photos whose dates and file times disagree. By date taken they run img2
// (January 2020), plain (file time 1600000000, September 2020), img10 (May 2024), while file times
// alone would put img10 first.
class MetadataPages : public testing::Test {
protected:
    void SetUp() override
    {
        tree.makeDir("pics");
        // Taken last, by its date; a file time would put it first.
        taggedJpeg(tree, "pics/img10.jpg",
            "-XMP-dc:Title='Harbour & <quay>' -IPTC:ObjectName=Quay -EXIF:DateTimeOriginal='2024:05:01 14:03:22' "
            "-EXIF:OffsetTimeOriginal=+02:00 -EXIF:Model='X100V' -EXIF:FNumber=2 -EXIF:GPSLatitude=48.1 "
            "-EXIF:GPSLatitudeRef=N -EXIF:Artist=Ann",
            1000);
        // Its caption file wins over its embedded caption.
        taggedJpeg(tree, "pics/img2.jpg",
            "-IPTC:Caption-Abstract='Embedded words' -EXIF:DateTimeOriginal='2020:01:01 00:00:00' "
            "-EXIF:OffsetTimeOriginal=+00:00",
            2000);
        // The literal is split before "ck" because c is a hex digit and would be read as part of
        // the escape \xBC.
        tree.writeFile("pics/img2.txt",
            "Fr\xC3\xBChst\xC3\xBC"
            "ck \xE2\x82\xAC 5\n\xE6\xBC\xA2\xE5\xAD\x97");
        // No metadata at all: its file time places it, its name captions it.
        taggedJpeg(tree, "pics/plain.png", "", 1600000000);
        options.LastDir = tree.path("pics");
        options.Style = ModernStyle;
        options.HideImageSize = true;
    }

    // Makes the gallery, expecting one page and no caption warnings, and returns the part of the
    // page that holds the figures.
    std::string run()
    {
        const GalleryResult result = createGallery(options);
        EXPECT_EQ(result.Pages, std::vector<std::string> { "images.html" });
        EXPECT_EQ(result.CaptionWarnings, std::vector<std::string> {});
        return mainPart(tree.read("pics/images.html"));
    }

    ScratchDir tree;
    GalleryOptions options;
};

// The caption file's first line becomes title and alt text, its second the description. The photo
// without a title gets the alt text "plain", its name without the extension. The time shown is the
// camera's own 14:03, not the 12:03 UTC it amounts to.
TEST_F(MetadataPages, CaptionsDetailsAndDateOrderTogether)
{
    options.Web.Captions = true;
    options.Web.ShowExif = true;
    options.Web.Sort = SortByDate;
    const std::string dot = " \xC2\xB7 ";
    EXPECT_EQ(run(),
        figure("img2.jpg",
            "Fr\xC3\xBChst\xC3\xBC"
            "ck \xE2\x82\xAC 5",
            false,
            "<span class=\"title\">Fr\xC3\xBChst\xC3\xBC"
            "ck \xE2\x82\xAC 5</span> <span class=\"description\">\xE6\xBC\xA2\xE5\xAD\x97</span><br><span "
            "class=\"exif\">2020-01-01 00:00</span>")
            + figure("plain.png", "plain", true, "<span class=\"name\">plain.png</span>")
            + figure("img10.jpg", "Harbour &amp; &lt;quay&gt;", true,
                "<span class=\"title\">Harbour &amp; &lt;quay&gt;</span><br><span class=\"exif\">2024-05-01 14:03" + dot
                    + "X100V" + dot + "f/2</span>"));
    const std::string page = tree.read("pics/images.html");
    // The whole page is searched, not just its main part. "Quay" is the IPTC name that lost to the
    // XMP title; the title's own "quay" is lower case and does not match.
    for (const char* personal : { "GPS", "Ann", "Quay", "Embedded" })
        EXPECT_EQ(page.find(personal), std::string::npos) << personal;
}

// With captions off, neither the embedded title nor the caption file shows up, and the alt text is
// the full file name. The order is the exact reverse of the test above.
TEST_F(MetadataPages, DetailsWithoutCaptionsKeepTheNamesNewestFirst)
{
    options.Web.ShowExif = true;
    options.Web.Sort = SortNewestFirst;
    EXPECT_EQ(run(),
        figure("img10.jpg", "img10.jpg", false,
            "<span class=\"name\">img10.jpg</span><br><span class=\"exif\">2024-05-01 14:03 \xC2\xB7 X100V \xC2\xB7 "
            "f/2</span>")
            + figure("plain.png", "plain.png", true, "<span class=\"name\">plain.png</span>")
            + figure("img2.jpg", "img2.jpg", true,
                "<span class=\"name\">img2.jpg</span><br><span class=\"exif\">2020-01-01 00:00</span>"));
}

TEST_F(MetadataPages, DamagedMetadataWarnsByNameAndTheImagesKeepTheirPlaces)
{
    // A JPEG cut off inside its EXIF segment warns; a few bytes that are no image at all are for
    // the thumbnails to report, so their metadata is simply absent.
    tree.writeFile("pics/broken.jpg", tree.read("pics/img10.jpg").substr(0, 300));
    tree.writeFile("pics/unknown.jpg", "not a JPEG at all");
    tree.writeFile("pics/long.jpg", std::string(200, 'x'));
    options.Web.ShowExif = true;
    // Called directly because run() expects no warnings.
    const GalleryResult result = createGallery(options);
    // An ASSERT, since the next check reads the first element.
    ASSERT_EQ(result.CaptionWarnings.size(), 1u);
    EXPECT_TRUE(
        result.CaptionWarnings[0].starts_with("Cannot read the metadata of \"" + tree.path("pics/broken.jpg") + "\""))
        << result.CaptionWarnings[0];
    const std::string page = tree.read("pics/images.html");
    // The name must be followed at once by the end of the caption, so a photo that still got
    // details would fail here.
    for (const char* name : { "broken.jpg", "unknown.jpg", "long.jpg" })
        EXPECT_NE(page.find("<span class=\"name\">" + std::string(name) + "</span></figcaption>"), std::string::npos)
            << page;
}

} // namespace
