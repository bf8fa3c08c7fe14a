// SPDX-License-Identifier: MIT
// Hostile metadata read by a whole run in a process of its own, whose peak memory and work the
// kernel reports when it ends: each stays within its bound, and the photo beyond the module's
// bounds is named with the bound it passes.
#include "MetadataPhotos.h"
#include "ScratchDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using lumigal::test::ScratchDir;

namespace {

struct ChildRun {
    int Status = 0;
    long PeakKiB = 0; ///< resident, not reserved: the address sanitizer reserves terabytes up front
    double CpuSeconds = 0; ///< of all its threads
    std::string Errors;
};

// A modern gallery with captions of tree/pics, from an empty cache, as lumigal-cli makes it,
// measured by the usage probe. Its errors go to tree/errors.txt.
ChildRun runGallery(const ScratchDir& tree, int cpuSeconds)
{
    // The library keeps the namespaces photos register for the life of the process, on purpose;
    // the address sanitizer would hold back a quarter of a gigabyte of freed memory, which a
    // build without it gives back.
    const std::string environment = "'XDG_CACHE_HOME=" + tree.path("cache") + "' 'LSAN_OPTIONS=suppressions="
        + LUMIGAL_TEST_LSAN_SUPPRESSIONS + ":print_suppressions=0' ASAN_OPTIONS=quarantine_size_mb=16";
    const std::string command = "env -i " + environment + " " + LUMIGAL_TEST_USAGE_PROBE + " "
        + std::to_string(cpuSeconds) + " " + LUMIGAL_TEST_CLI + " --settings '" + tree.path("none.ini")
        + "' --style modern --captions '" + tree.path("pics") + "' 2>'" + tree.path("errors.txt") + "' >'"
        + tree.path("usage.txt") + "'";
    ChildRun run;
    run.Status = std::system(command.c_str()) == 0 ? -1 : -2;
    const std::string usage = ScratchDir::readFile(tree.path("usage.txt"));
    if (run.Status == -1)
        std::sscanf(usage.c_str(), "%d %ld %lf", &run.Status, &run.PeakKiB, &run.CpuSeconds);
    run.Errors = ScratchDir::readFile(tree.path("errors.txt"));
    return run;
}

// A description whose dc:subject lists count items, each item written as one.
std::string subjects(std::size_t count, const std::string& item)
{
    std::string list = "<rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\">"
        + lumigal::test::dcTitle("Big") + "<dc:subject><rdf:Bag>";
    list.reserve(list.size() + count * item.size() + 64);
    for (std::size_t i = 0; i < count; ++i)
        list += item;
    return list + "</rdf:Bag></dc:subject></rdf:Description>";
}

// count photos, each with namespaces of its own, one property in each.
void ownNamespaces(const ScratchDir& tree, int photos, int namespaces)
{
    for (int p = 0; p < photos; ++p) {
        std::string declared;
        std::string properties;
        for (int n = 0; n < namespaces; ++n) {
            const std::string prefix = std::string("n").append(std::to_string(p)).append("_").append(std::to_string(n));
            declared
                += " xmlns:" + prefix + "=\"http://example.org/" + std::to_string(p) + "/" + std::to_string(n) + "/\"";
            properties += "<" + prefix + ":v>x</" + prefix + ":v>";
        }
        const std::string description = "<rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\""
            + declared + ">" + lumigal::test::dcTitle(std::string("T").append(std::to_string(p))) + properties
            + "</rdf:Description>";
        tree.writeFile(
            "pics/p" + std::to_string(p) + ".jpg", lumigal::test::jpegWithXmp(lumigal::test::xmpPacket(description)));
    }
}

struct HostileCase {
    const char* Name;
    std::function<void(const ScratchDir&)> Write; ///< the photos below tree/pics
    long BoundMiB; ///< the run's peak resident memory
    double BoundCpuSeconds;
    const char* Warning; ///< what the warning of each photo says, or nothing when none is warned of
};

class HostileMetadata : public testing::TestWithParam<HostileCase> { };

TEST_P(HostileMetadata, StaysWithinItsBounds)
{
    const ScratchDir tree;
    tree.makeDir("pics");
    GetParam().Write(tree);
    const ChildRun run = runGallery(tree, static_cast<int>(GetParam().BoundCpuSeconds * 3));
    ASSERT_TRUE(WIFEXITED(run.Status) && WEXITSTATUS(run.Status) == 0)
        << "status " << run.Status << ", after " << run.CpuSeconds << " s of work: " << run.Errors;
    EXPECT_LT(run.PeakKiB, GetParam().BoundMiB * 1024) << "peak resident memory in KiB";
    EXPECT_LT(run.CpuSeconds, GetParam().BoundCpuSeconds) << "seconds of work";
    std::printf("%s: %ld KiB at most, %.2f s of work\n", GetParam().Name, run.PeakKiB, run.CpuSeconds);
    if (*GetParam().Warning) {
        EXPECT_NE(run.Errors.find(GetParam().Warning), std::string::npos) << run.Errors;
    } else {
        EXPECT_EQ(run.Errors, "");
    }
}

using lumigal::test::pngWithXmp;
using lumigal::test::xmpPacket;

INSTANTIATE_TEST_SUITE_P(Cases, HostileMetadata,
    testing::Values(
        // 28 MB, which the library would make into a gigabyte.
        HostileCase { "APacketOfAMillionListItems",
            [](const ScratchDir& tree) {
                tree.writeFile("pics/big.png", pngWithXmp(xmpPacket(subjects(1200000, "<rdf:li>item</rdf:li>"))));
            },
            200, 30, "its XMP packet is larger than 1 MiB" },
        HostileCase { "EightSuchPhotosAtOnce",
            [](const ScratchDir& tree) {
                const std::string photo = pngWithXmp(xmpPacket(subjects(250000, "<rdf:li>item</rdf:li>")));
                for (int i = 0; i < 8; ++i)
                    tree.writeFile("pics/big" + std::to_string(i) + ".png", photo);
            },
            200, 30, "its XMP packet is larger than 1 MiB" },
        // Small packets, but of so many elements that eight take half a gigabyte at once.
        HostileCase { "EightPacketsOfTooManyItems",
            [](const ScratchDir& tree) {
                const std::string photo = pngWithXmp(xmpPacket(subjects(60000, "<rdf:li/>")));
                for (int i = 0; i < 8; ++i)
                    tree.writeFile("pics/many" + std::to_string(i) + ".png", photo);
            },
            200, 30, "its XMP packet holds more than 20000 XML elements and attributes" },
        // Twelve megabytes of tiny IPTC datasets in Photoshop segments, which the library joins.
        HostileCase { "MillionsOfIptcDatasets",
            [](const ScratchDir& tree) {
                std::string datasets;
                for (int i = 0; i < 2000000; ++i)
                    datasets += std::string("\x1C\x02\x19\x00\x01x", 6);
                std::string resource = std::string("8BIM\x04\x04\0\0", 8);
                for (int shift = 24; shift >= 0; shift -= 8)
                    resource.push_back(static_cast<char>(datasets.size() >> shift));
                resource += datasets;
                std::string segments;
                for (std::size_t at = 0; at < resource.size(); at += 65000)
                    segments += lumigal::test::jpegSegment(
                        "\xFF\xED", std::string("Photoshop 3.0\0", 14) + resource.substr(at, 65000));
                tree.writeFile("pics/iptc.jpg", lumigal::test::jpegWithSegments(segments));
            },
            200, 30, "its IPTC metadata is larger than 256 KiB" },
        // Each photo's namespaces stay registered with the library, which looks through them
        // all for each prefix: without the restarts the work grows with the square of the photos.
        HostileCase { "PhotosThatEachDeclareNamespacesOfTheirOwn",
            [](const ScratchDir& tree) { ownNamespaces(tree, 2000, 20); }, 200, 20, "" },
        // As many readers as a run starts, each with a packet just within the bounds.
        HostileCase { "SixteenPacketsJustWithinTheBounds",
            [](const ScratchDir& tree) {
                const std::string photo = pngWithXmp(xmpPacket(subjects(9900, "<rdf:li>item</rdf:li>")));
                for (int i = 0; i < 16; ++i)
                    tree.writeFile("pics/full" + std::to_string(i) + ".png", photo);
            },
            400, 30, "" }),
    [](const testing::TestParamInfo<HostileCase>& paramInfo) { return std::string(paramInfo.param.Name); });

} // namespace
