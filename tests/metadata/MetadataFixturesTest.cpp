// SPDX-License-Identifier: MIT
// Photos given metadata by exiftool, read back through the metadata module.
#include "MetadataPhotos.h"
#include "MetadataValuesByKey.h"
#include "ScratchDir.h"

#include "gallery/photos/metadata/PhotoMetadata.h"
#include "gallery/run/CreateGallery.h"
#include "metadata/MetadataModule.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

using namespace lumigal;
using lumigal::test::BareJpeg;
using lumigal::test::ScratchDir;

namespace {

// Reads real and damaged photos through the metadata module and checks what the pages would get
// from them. Each test writes a file into a scratch directory, tagged by exiftool or built from
// raw JPEG segments. The module's read returns the values found, and photoInfoFromValues turns
// them into caption, time and details while collecting problems. The tests share one module,
// loaded from the configured path at first use and kept until the process ends. The tagged photos
// need exiftool on the search path.
const MetadataModule& metadataModule()
{
    static const MetadataModule module = MetadataModule::load(LUMIGAL_TEST_METADATA_MODULE);
    return module;
}

// Quotes a word for the shell.
std::string shellQuoted(const std::string& word)
{
    // Inside single quotes the shell interprets nothing, so only the quote itself needs care: it
    // closes the word, adds an escaped quote and opens the word again. Ann's becomes 'Ann'\''s'.
    std::string text = "'";
    for (const char c : word)
        text += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return text + "'";
}

// Text that may hold NUL bytes, all of it.
template <std::size_t N> std::string bytes(const char (&text)[N])
{
    // N counts the NUL that ends the literal, so N - 1 drops that one and keeps those inside:
    // "Exif\0\0" gives 6 bytes, where a plain const char* conversion would stop after 4.
    return std::string(text, N - 1);
}

// A bare JPEG in tree, given tags by exiftool ("-XMP-dc:Title=Harbour"); returns its path.
std::string writeTaggedJpeg(const ScratchDir& tree, const std::string& relative, const std::vector<std::string>& tags)
{
    std::string path = tree.writeFile(relative, BareJpeg);
    // Without tags exiftool has nothing to write, so the bare photo is used as it is.
    if (tags.empty())
        return path;
    // Both character set options are for IPTC: one makes exiftool encode the strings as UTF-8, the
    // other records that in the photo so that a reader can tell. Overwriting in place leaves no
    // backup copy beside the photo.
    std::string command = "exiftool -q -q -overwrite_original -charset iptc=UTF8 -codedcharacterset=UTF8";
    for (const std::string& tag : tags)
        command.append(" ").append(shellQuoted(tag));
    command.append(" ").append(shellQuoted(path));
    // An ASSERT cannot be used in a function that returns a value, so a failed command is reported
    // and the test goes on with the photo as it stands.
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return path;
}

struct FixtureCase {
    const char* Name;
    std::vector<std::string> Tags;
    PhotoCaption Caption;
    // Seconds since 1970 in UTC, with the photo's own offset already taken off; empty when it has
    // no usable date.
    std::optional<std::int64_t> Taken;
    std::string Details;
};

class MetadataFixtures : public testing::TestWithParam<FixtureCase> {
protected:
    // GoogleTest makes a new fixture object for each case, so every case has a directory of its
    // own.
    ScratchDir tree;
};

TEST_P(MetadataFixtures, ReadAsWritten)
{
    const std::string photo = writeTaggedJpeg(tree, "photo.jpg", GetParam().Tags);
    std::vector<std::string> problems;
    // The values returned by read live until the end of this statement, long enough for
    // photoInfoFromValues to use the views. Views stored on their own would outlive them.
    const PhotoInfo info = photoInfoFromValues(metadataModule().read(photo).views(), problems);
    EXPECT_EQ(info.Caption, GetParam().Caption);
    EXPECT_EQ(info.Taken, GetParam().Taken);
    EXPECT_EQ(info.Details, GetParam().Details);
    // The message is evaluated only when the check fails, so front() is never called on an empty
    // list.
    EXPECT_TRUE(problems.empty()) << problems.front();
}

const std::string Dot = " \xC2\xB7 ";
// 2024-05-01 14:03:22 at +02:00 is 12:03:22 UTC.
constexpr std::int64_t May1 = 1714565002;

// Title and description fall back separately: with an XMP title and no XMP description, the
// description comes from IPTC before EXIF. Both dated cases name the same instant, 14:03:22 - 2:00
// and 09:33:22 + 2:30 both being 12:03:22 UTC, while the details keep the local time without
// seconds. An exposure of 0.005 shows as 1/200 s. The maker is put before D750 but not before
// Canon EOS 5D, which already contains it.
INSTANTIATE_TEST_SUITE_P(Cases, MetadataFixtures,
    testing::Values(FixtureCase { "NothingAtAll", {}, {}, std::nullopt, "" },
        FixtureCase { "XmpTitleAndDescription", { "-XMP-dc:Title=Harbour", "-XMP-dc:Description=At dawn" },
            { "Harbour", "At dawn" }, std::nullopt, "" },
        FixtureCase { "IptcObjectNameAndCaption", { "-IPTC:ObjectName=Quay", "-IPTC:Caption-Abstract=Boats" },
            { "Quay", "Boats" }, std::nullopt, "" },
        FixtureCase { "ExifDescriptionOnly", { "-EXIF:ImageDescription=Gulls" }, { "", "Gulls" }, std::nullopt, "" },
        FixtureCase {
            "CameraDescriptionIsNoCaption", { "-EXIF:ImageDescription=OLYMPUS DIGITAL CAMERA" }, {}, std::nullopt, "" },
        FixtureCase { "XmpBeforeIptcBeforeExif",
            { "-XMP-dc:Title=X title", "-IPTC:ObjectName=I title", "-IPTC:Caption-Abstract=I words",
                "-EXIF:ImageDescription=E words" },
            { "X title", "I words" }, std::nullopt, "" },
        FixtureCase { "NonAsciiCaptions",
            { "-XMP-dc:Title=M\xC3\xBC"
              "de \xE2\x82\xAC",
                "-IPTC:Caption-Abstract=\xE6\xBC\xA2\xE5\xAD\x97" },
            { "M\xC3\xBC"
              "de \xE2\x82\xAC",
                "\xE6\xBC\xA2\xE5\xAD\x97" },
            std::nullopt, "" },
        FixtureCase { "MarkupStaysText", { "-XMP-dc:Title=<script>alert(1)</script>" },
            { "<script>alert(1)</script>", "" }, std::nullopt, "" },
        FixtureCase { "DateWithOffset",
            { "-EXIF:DateTimeOriginal=2024:05:01 14:03:22", "-EXIF:OffsetTimeOriginal=+02:00" }, {}, May1,
            "2024-05-01 14:03" },
        FixtureCase { "DateWithNegativeOffset",
            { "-EXIF:DateTimeOriginal=2024:05:01 09:33:22", "-EXIF:OffsetTimeOriginal=-02:30" }, {}, May1,
            "2024-05-01 09:33" },
        FixtureCase { "ZeroDateIsNoDate", { "-EXIF:DateTimeOriginal=0000:00:00 00:00:00" }, {}, std::nullopt, "" },
        FixtureCase { "CameraAndExposure",
            { "-EXIF:Make=Canon", "-EXIF:Model=Canon EOS 5D", "-EXIF:LensModel=EF50mm f/1.8 II", "-EXIF:FocalLength=50",
                "-EXIF:FNumber=1.8", "-EXIF:ExposureTime=0.005", "-EXIF:ISO=100" },
            {}, std::nullopt,
            "Canon EOS 5D" + Dot + "EF50mm f/1.8 II" + Dot + "50 mm" + Dot + "f/1.8" + Dot + "1/200 s" + Dot
                + "ISO 100" },
        FixtureCase { "MakerAddedToAModelWithoutIt",
            { "-EXIF:Make=NIKON CORPORATION", "-EXIF:Model=D750", "-EXIF:ExposureTime=2" }, {}, std::nullopt,
            "NIKON CORPORATION D750" + Dot + "2 s" },
        FixtureCase { "PositionAndOwnerNeverRead",
            { "-EXIF:GPSLatitude=48.1", "-EXIF:GPSLatitudeRef=N", "-EXIF:Artist=Ann", "-EXIF:SerialNumber=123" }, {},
            std::nullopt, "" }),
    [](const testing::TestParamInfo<FixtureCase>& paramInfo) { return std::string(paramInfo.param.Name); });

TEST(MetadataModuleTest, ReturnsOnlyTheFieldsThePagesUse)
{
    ScratchDir tree;
    const std::string photo = writeTaggedJpeg(tree, "p.jpg",
        { "-EXIF:GPSLatitude=48.1", "-EXIF:GPSLatitudeRef=N", "-EXIF:Artist=Ann", "-XMP-dc:Creator=Ann",
            "-EXIF:Model=X1" });
    // Comparing the whole result means that any additional value fails the test, whatever its key.
    // The model shows that the photo was really read.
    EXPECT_EQ(metadataModule().read(photo), test::metadataValues({ { "Exif.Image.Model", "X1" } }));
}

struct BadFileCase {
    const char* Name;
    std::string Bytes;
};

class BadMetadataFiles : public testing::TestWithParam<BadFileCase> { };

// Each is refused with a message naming the photo, or read as having nothing usable.
TEST_P(BadMetadataFiles, NeverCrashAndNameThePhoto)
{
    ScratchDir tree;
    const std::string photo = tree.writeFile("bad.jpg", GetParam().Bytes);
    // Returning normally and throwing a MetadataError that quotes the path both pass. An exception
    // of another type leaves the try block and fails the test.
    try {
        std::vector<std::string> problems;
        photoInfoFromValues(metadataModule().read(photo).views(), problems);
    } catch (const MetadataError& error) {
        EXPECT_NE(std::string(error.what()).find("\"" + photo + "\""), std::string::npos) << error.what();
    }
}

std::string withSegment(const std::string& marker, const std::string& body)
{
    return test::jpegWithSegment(marker, body);
}

// The damage sits at different depths. The bad TIFF header points to a directory far beyond the
// end of the data. The looping one places its only directory at offset 8 and names 8 again as the
// next, so a reader that just follows the links would never finish. The cut IPTC block announces
// 65535 bytes and holds two.
INSTANTIATE_TEST_SUITE_P(Cases, BadMetadataFiles,
    testing::Values(BadFileCase { "Empty", "" }, BadFileCase { "NotAnImage", "hello, world\n" },
        BadFileCase { "TruncatedJpeg", BareJpeg.substr(0, 40) },
        BadFileCase { "ExifHeaderOnly", withSegment("\xFF\xE1", bytes("Exif\0\0")) },
        BadFileCase { "ExifWithBadTiffHeader", withSegment("\xFF\xE1", bytes("Exif\0\0MM\0\x2A\xFF\xFF\xFF\xF0")) },
        BadFileCase { "ExifWithLoopingDirectory",
            withSegment("\xFF\xE1", bytes("Exif\0\0II\x2A\0\x08\0\0\0\x01\0\x0E\x01\x02\0\x04\0\0\0abc\0\x08\0\0\0")) },
        BadFileCase {
            "XmpThatIsNoXml", withSegment("\xFF\xE1", bytes("http://ns.adobe.com/xap/1.0/\0<x:xmpmeta <<<")) },
        BadFileCase {
            "IptcCutShort", withSegment("\xFF\xED", bytes("Photoshop 3.0\0008BIM\x04\x04\0\0\0\0\xFF\xFF\x1C\x02")) }),
    [](const testing::TestParamInfo<BadFileCase>& paramInfo) { return std::string(paramInfo.param.Name); });

struct RefusedPacketCase {
    const char* Name;
    std::string Descriptions; ///< what the packet's rdf:RDF holds
    PhotoCaption Caption;
    // Has a default so that only the case that needs it gives a value.
    std::string Declared = {}; ///< namespaces declared on rdf:RDF
};

class XmpPacketsTheToolkitRefuses : public testing::TestWithParam<RefusedPacketCase> { };

// The toolkit refuses such a packet whole; every field that can be read on its own still is.
TEST_P(XmpPacketsTheToolkitRefuses, KeepWhatCanBeRead)
{
    ScratchDir tree;
    const std::string photo
        = tree.writeFile("photo.jpg", test::jpegWithXmp(test::xmpPacket(GetParam().Descriptions, GetParam().Declared)));
    std::vector<std::string> problems;
    EXPECT_EQ(photoInfoFromValues(metadataModule().read(photo).views(), problems).Caption, GetParam().Caption);
    // What is rescued from a refused packet must come without a reported problem, even where a
    // field was lost.
    EXPECT_EQ(problems, std::vector<std::string> {});
}

const std::string Dc = "xmlns:dc=\"http://purl.org/dc/elements/1.1/\"";
const std::string Lr = "xmlns:lr=\"http://ns.adobe.com/lightroom/1.0/\"";
// What photo managers write: one property holding both kinds of list.
const std::string BagAndSeq
    = "<lr:hierarchicalSubject><rdf:Bag><rdf:li>a|b</rdf:li></rdf:Bag><rdf:Seq><rdf:li>c</rdf:li></rdf:Seq>"
      "</lr:hierarchicalSubject>";
const std::string Boats = "<dc:description><rdf:Alt><rdf:li xml:lang=\"x-default\">Boats</rdf:li></rdf:Alt>"
                          "</dc:description>";

// The first case puts the broken property between title and description, so reading must carry on
// past it. Others move the title into an attribute or a separate rdf:Description, or declare the
// prefixes on rdf:RDF, where they must still be known when a property is read on its own. When the
// title itself holds two lists, it stays empty instead of becoming A or B, and the description
// survives.
INSTANTIATE_TEST_SUITE_P(Cases, XmpPacketsTheToolkitRefuses,
    testing::Values(RefusedPacketCase { "ABagAndASeqInOneProperty",
                        "<rdf:Description rdf:about=\"\" " + Dc + " " + Lr + ">" + test::dcTitle("Harbour") + BagAndSeq
                            + Boats + "</rdf:Description>",
                        { "Harbour", "Boats" } },
        RefusedPacketCase { "TheTitleWrittenAsAnAttribute",
            "<rdf:Description rdf:about=\"\" " + Dc + " " + Lr + " dc:title=\"Quay\">" + BagAndSeq
                + "</rdf:Description>",
            { "Quay", "" } },
        RefusedPacketCase { "TheBrokenPropertyInAnotherDescription",
            "<rdf:Description rdf:about=\"\" " + Lr + ">" + BagAndSeq
                + "</rdf:Description><rdf:Description rdf:about=\"\" " + Dc + ">" + test::dcTitle("Harbour")
                + "</rdf:Description>",
            { "Harbour", "" } },
        RefusedPacketCase { "TheNamespacesDeclaredAbove",
            "<rdf:Description rdf:about=\"\">" + test::dcTitle("Harbour") + BagAndSeq + "</rdf:Description>",
            { "Harbour", "" }, Dc + " " + Lr },
        RefusedPacketCase { "TheTitleItselfBroken",
            "<rdf:Description rdf:about=\"\" " + Dc
                + "><dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">A</rdf:li>"
                  "</rdf:Alt><rdf:Seq><rdf:li>B</rdf:li></rdf:Seq></dc:title>"
                + Boats + "</rdf:Description>",
            { "", "Boats" } }),
    [](const testing::TestParamInfo<RefusedPacketCase>& paramInfo) { return std::string(paramInfo.param.Name); });

TEST(MetadataModuleTest, ModulesThatCannotBeUsedAreRefusedByName)
{
    ScratchDir tree;
    // The file exists and has a library's extension, but its 4096 letters are no shared library,
    // so it is the loading that fails and not the search for the file.
    const std::string fake = tree.writeFile("lumigal-metadata.so", std::string(4096, 'x'));
    try {
        MetadataModule::load(fake);
        // FAIL records the failure and returns from the test, so it is reached only when load did
        // not throw.
        FAIL() << "a file that is no module was loaded";
    } catch (const Error& error) {
        EXPECT_NE(std::string(error.what()).find("\"" + fake + "\""), std::string::npos) << error.what();
    }
}

} // namespace
