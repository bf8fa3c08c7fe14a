// SPDX-License-Identifier: MIT
// Many readers of the metadata module at once, far more than the cores of a small machine, on
// photos whose XMP packets register namespaces with the library while others parse theirs:
// every photo reads as it would alone. Run on the sanitizer builds.
#include "MetadataPhotos.h"
#include "ScratchDir.h"

#include "gallery/photos/metadata/PhotoMetadata.h"
#include "metadata/MetadataModule.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

using namespace lumigal;
using lumigal::test::ScratchDir;

// The library keeps the namespaces photos register for the life of the process, on purpose:
// the leak checker of the sanitizer build is told so for this test program.
// NOLINTNEXTLINE(bugprone-reserved-identifier): the name the sanitizer asks for
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:Exiv2::XmpProperties::registerNs\n";
}

namespace {

constexpr int Readers = 16;
constexpr int Rounds = 3;

struct Photo {
    std::string Path;
    std::string Title;
};

const std::string Dc = " xmlns:dc=\"http://purl.org/dc/elements/1.1/\"";

// Photos of four kinds, one after another: namespaces the library knows; one prefix that each
// photo binds to a URI of its own; twenty namespaces of each photo's own, which soon start the
// toolkit afresh; and a packet the toolkit refuses whole, read again in parts.
std::vector<Photo> writePhotos(const ScratchDir& tree, int count)
{
    std::vector<Photo> photos;
    for (int i = 0; i < count; ++i) {
        const std::string title = "Photo " + std::to_string(i);
        std::string description;
        switch (i % 4) {
        case 0:
            description = "<rdf:Description rdf:about=\"\"" + Dc
                + " xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\" xmp:Rating=\"3\">" + test::dcTitle(title)
                + "</rdf:Description>";
            break;
        case 1:
            description = "<rdf:Description rdf:about=\"\"" + Dc + " xmlns:my=\"http://example.org/photo/"
                + std::to_string(i) + "/\">" + test::dcTitle(title) + "<my:v>x</my:v></rdf:Description>";
            break;
        case 2: {
            std::string declared;
            std::string properties;
            for (int n = 0; n < 20; ++n) {
                const std::string prefix
                    = std::string("p").append(std::to_string(i)).append("n").append(std::to_string(n));
                declared += " xmlns:" + prefix + "=\"http://example.org/" + prefix + "/\"";
                properties += "<" + prefix + ":v>x</" + prefix + ":v>";
            }
            description = "<rdf:Description rdf:about=\"\"" + Dc + declared + ">" + test::dcTitle(title) + properties
                + "</rdf:Description>";
            break;
        }
        default:
            description = "<rdf:Description rdf:about=\"\"" + Dc + " xmlns:lr=\"http://ns.adobe.com/lightroom/1.0/\">"
                + test::dcTitle(title)
                + "<lr:hierarchicalSubject><rdf:Bag><rdf:li>a</rdf:li></rdf:Bag><rdf:Seq><rdf:li>b</rdf:li>"
                  "</rdf:Seq></lr:hierarchicalSubject></rdf:Description>";
        }
        const std::string name = "photo-" + std::to_string(i) + ".jpg";
        photos.push_back(Photo { tree.writeFile(name, test::jpegWithXmp(test::xmpPacket(description))), title });
    }
    return photos;
}

TEST(MetadataModuleThreadsTest, ManyReadersAtOnceReadEveryPhotoAsAlone)
{
    const ScratchDir tree;
    const std::vector<Photo> photos = writePhotos(tree, 200);
    const MetadataModule module = MetadataModule::load(LUMIGAL_TEST_METADATA_MODULE);
    std::atomic<int> wrong = 0;
    std::vector<std::string> firstProblem(Readers);
    std::vector<std::thread> readers;
    for (int r = 0; r < Readers; ++r)
        readers.emplace_back([&, r] {
            // Each reader starts elsewhere in the list, so that the kinds meet in every way.
            for (std::size_t k = 0; k < Rounds * photos.size(); ++k) {
                const Photo& photo = photos[(k + static_cast<std::size_t>(r) * 37) % photos.size()];
                std::string problem;
                try {
                    std::vector<std::string> problems;
                    const PhotoInfo info = photoInfoFromValues(module.read(photo.Path).views(), problems);
                    if (info.Caption.Title != photo.Title)
                        problem = photo.Path + ": the title \"" + info.Caption.Title + "\"";
                } catch (const Error& error) {
                    problem = error.what();
                }
                if (!problem.empty() && wrong++ == 0)
                    firstProblem[static_cast<std::size_t>(r)] = problem;
            }
        });
    for (std::thread& reader : readers)
        reader.join();
    std::string problems;
    for (const std::string& problem : firstProblem)
        problems += problem.empty() ? "" : problem + "\n";
    EXPECT_EQ(wrong, 0) << problems;
}

} // namespace
