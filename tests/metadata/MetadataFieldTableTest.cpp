// SPDX-License-Identifier: MIT
// The table of the fields a run reads: which keys may ever leave the metadata module, and what
// tells the values one table keeps from those of another.
#include "metadata/MetadataFieldTable.h"

#include "common/AsciiCase.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

using namespace lumigal;

namespace {

// Guards the table of metadata fields in two ways. The first test walks the keys and refuses one
// that is listed twice, belongs to no known family or has a name that points to position, people
// or serial numbers. The parameterized test then changes a copy of the table in one respect and
// checks whether metadataTableHash moves away from MetadataTableVersion, as it must when values
// kept under the old table no longer fit.
TEST(MetadataFieldTableTest, NamesEachKeyOnceAndNoneOfPositionPeopleOrSerialNumbers)
{
    // What such keys are called in EXIF, XMP and IPTC.
    const std::vector<std::string> personal { "gps", "location", "city", "country", "artist", "creator", "owner",
        "by-line", "byline", "person", "contact", "writer", "author", "credit", "serial" };
    std::set<std::string> seen;
    for (const MetadataKey& key : MetadataKeys) {
        // Lower case lets Exif.Image.Artist match "artist", and also catches two keys that differ
        // only in case.
        const std::string name = ascii::toLower(key.Key);
        EXPECT_TRUE(seen.insert(name).second) << key.Key << " is named twice";
        // The words match anywhere in the name, so a harmless new key that happens to contain one
        // fails here too.
        for (const std::string& word : personal)
            EXPECT_EQ(name.find(word), std::string::npos) << key.Key;
        EXPECT_TRUE(name.starts_with("exif.") || name.starts_with("xmp.") || name.starts_with("iptc.")) << key.Key;
        EXPECT_NE(std::string(key.Name), "") << key.Key;
    }
}

struct TableChange {
    const char* Name;
    std::function<void(std::vector<MetadataField>&)> Change;
    bool NewVersion; ///< the values kept by the table before are of no use to the changed one
};

class MetadataTableVersionTest : public testing::TestWithParam<TableChange> { };

TEST_P(MetadataTableVersionTest, ChangesWithWhatTheValuesKeptAre)
{
    std::vector<MetadataField> table(MetadataFieldTable.begin(), MetadataFieldTable.end());
    // Stops the case at once if the unchanged table does not match its version, because the
    // comparison after the change would then prove nothing.
    ASSERT_EQ(metadataTableHash(table), MetadataTableVersion);
    GetParam().Change(table);
    EXPECT_EQ(metadataTableHash(table) != MetadataTableVersion, GetParam().NewVersion);
}

// Uses the enumerator as an index, so the table's rows must stand in the order of MetadataUse. The
// reference is good only until the vector grows.
MetadataField& row(std::vector<MetadataField>& table, MetadataUse use)
{
    return table[static_cast<std::size_t>(use)];
}

INSTANTIATE_TEST_SUITE_P(Cases, MetadataTableVersionTest,
    testing::Values(TableChange { "AFieldAdded",
                        [](std::vector<MetadataField>& table) {
                            table.push_back(MetadataField {
                                MetadataUse::Lens, MetadataKind::Text, { { { "Xmp.aux.Lens", "lens" } } } });
                        },
                        true },
        TableChange { "AKeyOfAnotherName",
            [](std::vector<MetadataField>& table) {
                row(table, MetadataUse::Lens).Sources[0].Key = "Exif.Photo.LensMake";
            },
            true },
        TableChange { "ASourceAdded",
            [](std::vector<MetadataField>& table) {
                row(table, MetadataUse::Lens).Sources[1] = MetadataSource { "Xmp.aux.Lens", "XMP lens" };
            },
            true },
        TableChange { "TheSourcesTriedInAnotherOrder",
            [](std::vector<MetadataField>& table) {
                // The set of keys stays the same, so the hash has to depend on their order as
                // well.
                std::swap(row(table, MetadataUse::Title).Sources[0], row(table, MetadataUse::Title).Sources[1]);
            },
            true },
        TableChange { "AnotherKeyForTheOffset",
            [](std::vector<MetadataField>& table) {
                row(table, MetadataUse::Taken).Sources[0].OffsetKey = "Exif.Photo.OffsetTime";
            },
            true },
        TableChange { "AnotherKind",
            [](std::vector<MetadataField>& table) { row(table, MetadataUse::IsoSpeed).Kind = MetadataKind::Rational; },
            true },
        TableChange { "TwoFieldsSwapped",
            [](std::vector<MetadataField>& table) {
                // Whole rows trade places with their contents intact, so only a hash that depends
                // on the order of rows notices.
                std::swap(row(table, MetadataUse::CameraMaker), row(table, MetadataUse::CameraModel));
            },
            true },
        TableChange { "ASourceMovedToTheNextField",
            [](std::vector<MetadataField>& table) {
                // The move must copy the first source to Title before the next statement
                // overwrites it. The sources then close up, with an empty one in the last slot. A
                // hash that ran the keys together without marking where a field ends could miss
                // this change.
                MetadataField& description = row(table, MetadataUse::Description);
                row(table, MetadataUse::Title).Sources[2] = description.Sources[0];
                description.Sources = { description.Sources[1], description.Sources[2], MetadataSource {} };
            },
            true },
        // How a warning names a key is not what the cache keeps.
        TableChange { "AnotherNameInWarnings",
            [](std::vector<MetadataField>& table) { row(table, MetadataUse::Lens).Sources[0].Name = "objective"; },
            false }),
    [](const testing::TestParamInfo<TableChange>& paramInfo) { return std::string(paramInfo.param.Name); });

} // namespace
