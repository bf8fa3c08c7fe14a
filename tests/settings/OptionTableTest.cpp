// SPDX-License-Identifier: MIT
#include "settings/OptionTable.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <utility>
#include <variant>

namespace lumigal {
namespace {

// Checks the table that ties a section and key of the settings file to a member of GalleryOptions.
// Entries are looked up by name, by member pointer and by the address of a field, and the lookups
// must agree. They return pointers into the one table that storedOptions() gives, so equal
// pointers mean the same entry. Comparing the address of field() with that of the member shows
// that an entry reaches the member itself, not a copy or a neighbour with the same value.
TEST(OptionTableTest, FindsAnOptionWithoutRegardToLetterCaseAndReachesItsMember)
{
    GalleryOptions options;
    const StoredOption* column = findStoredOption("misc", "COLUMN");
    ASSERT_NE(column, nullptr);
    // The entry keeps its own spelling, whatever the letter case of the search.
    EXPECT_EQ(column->Key, "Column");
    EXPECT_EQ(column->Kind, OptionKind::Number);
    EXPECT_EQ(column->Range.Min, 1);
    EXPECT_EQ(column->Range.Max, 24);
    EXPECT_EQ(&column->field<std::int32_t>(options), &options.Column);

    const StoredOption* output = findStoredOption("Main", "OuputFile");
    ASSERT_NE(output, nullptr);
    EXPECT_EQ(output->Kind, OptionKind::Text);
    EXPECT_EQ(output->MaxChars, 1023u);
    EXPECT_EQ(&output->field<std::string>(options), &options.OutputFile);

    const StoredOption* color = findStoredOption("Color", "Value");
    ASSERT_NE(color, nullptr);
    EXPECT_EQ(&color->field<ColorValue>(options), &options.Color);
}

TEST(OptionTableTest, FontKeysReachThePartOfTheirFont)
{
    GalleryOptions options;
    const StoredOption* bold = findStoredOption("Fonts", "NavFontBold");
    ASSERT_NE(bold, nullptr);
    // The entry also names the font it belongs to, so code that holds only the entry can tell
    // which of the fonts it changes.
    EXPECT_EQ(bold->Font, FontRole::Navigation);
    EXPECT_EQ(&bold->field<bool>(options), &options.NavFont.Bold);

    const StoredOption* size = findStoredOption("Fonts", "TitleFontSize");
    ASSERT_NE(size, nullptr);
    EXPECT_EQ(size->Font, FontRole::Title);
    EXPECT_EQ(&size->field<std::int32_t>(options), &options.TitleFont.Size);

    // The plain key "Font" holds the name of the description font.
    const StoredOption* name = findStoredOption("Fonts", "Font");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->Font, FontRole::Description);
    EXPECT_EQ(&name->field<std::string>(options), &options.Font.Name);
    // The type asked for must be that of the member; a wrong one throws instead of reading the
    // string as a flag.
    EXPECT_THROW(name->field<bool>(options), std::bad_variant_access);
}

TEST(OptionTableTest, KeysThatAreNoOptionsAreNotFound)
{
    EXPECT_EQ(findStoredOption("Fonts", "TitleFontBold"), nullptr); // the title font keeps no style
    EXPECT_EQ(findStoredOption("Thumb", "NameExtensionPrev"), nullptr); // read, never written
    EXPECT_EQ(findStoredOption("DirHistory", "1"), nullptr);
    // Column is a key of Misc, and the section has to match as well.
    EXPECT_EQ(findStoredOption("Pictures", "Column"), nullptr);
}

TEST(OptionTableTest, ThePixelLimitFollowsTheEstablishedThumbnailKeys)
{
    GalleryOptions options;
    const StoredOption* limit = findStoredOption("Thumbnails", "MaxPixels");
    ASSERT_NE(limit, nullptr);
    EXPECT_EQ(limit->Kind, OptionKind::Number);
    EXPECT_TRUE(limit->AfterHistory);
    EXPECT_EQ(&limit->field<std::int32_t>(options), &options.Thumbnails.MaxPixels);
    // Nothing has changed options yet, so this is the default as the file would hold it.
    EXPECT_EQ(storedValueText(*limit, options), "100000000");

    // Settings files written before it read as they did: it is the last key of its section.
    const auto all = storedOptions();
    // Together with the pointer difference below, this makes sure that an entry stands before
    // limit, so that all[at - 1] exists. The check of at + 1 does the same for the entry after it.
    ASSERT_GT(limit, all.data());
    const auto at = static_cast<std::size_t>(limit - all.data());
    EXPECT_EQ(all[at - 1].Key, "Folder");
    EXPECT_EQ(all[at - 1].Section, "Thumbnails");
    ASSERT_LT(at + 1, all.size());
    EXPECT_NE(all[at + 1].Section, "Thumbnails");

    // Values outside the range move to its nearest end: 5 becomes 1000000 and 2000000000 becomes
    // 1000000000. The lower end itself and a value inside the range stay.
    for (const auto& [stored, kept] : { std::pair { 5, 1000000 }, std::pair { 2000000000, 1000000000 },
             std::pair { 1000000, 1000000 }, std::pair { 250000000, 250000000 } }) {
        options.Thumbnails.MaxPixels = stored;
        options.clampNumbers();
        EXPECT_EQ(options.Thumbnails.MaxPixels, kept) << stored;
    }
}

TEST(OptionTableTest, FindsTheOptionOfAMemberOrOfAPartOfAGroup)
{
    using O = GalleryOptions;
    EXPECT_EQ(findStoredOption(&O::Column), findStoredOption("Misc", "Column"));
    EXPECT_EQ(findStoredOption(&O::OutputFile), findStoredOption("Main", "OuputFile"));
    EXPECT_EQ(findStoredOption(&O::Color), findStoredOption("Color", "Value"));
    // A part of a group takes two member pointers, first the group in GalleryOptions, then the
    // part within it.
    EXPECT_EQ(findStoredOption(&O::Thumbnails, &ThumbnailOptions::Size), findStoredOption("Thumbnails", "Size"));
    EXPECT_EQ(findStoredOption(&O::NavFont, &FontSpec::Bold), findStoredOption("Fonts", "NavFontBold"));
    // storedOption gives a reference where findStoredOption gives a pointer, hence the address.
    EXPECT_EQ(&storedOption(&O::IncludeSubDirs), findStoredOption("Misc", "IncludeSubDirs"));
    // Here the member pointers are template arguments instead of function arguments.
    const StoredOption& create = storedOptionOf<&O::Thumbnails, &ThumbnailOptions::Create>();
    EXPECT_EQ(&create, findStoredOption("Thumbnails", "Create"));
}

TEST(OptionTableTest, MembersThatNoOptionStoresAreRefused)
{
    using O = GalleryOptions;
    EXPECT_EQ(findStoredOption(&O::TitleFont, &FontSpec::Bold), nullptr); // the title font keeps no style
    EXPECT_EQ(findStoredOption(&O::Font, &FontSpec::Color), nullptr); // no font keeps its colour
    // Where findStoredOption answers null, storedOption and storedOptionOf throw, so they suit
    // members known to be stored.
    EXPECT_THROW(storedOption(&O::TitleFont, &FontSpec::Italic), std::logic_error);
    // The extra parentheses keep the macro from splitting its argument at the comma between the
    // template arguments.
    EXPECT_THROW((storedOptionOf<&O::NavFont, &FontSpec::Color>()), std::logic_error);
}

TEST(OptionTableTest, EveryOptionIsFoundByItsOwnMemberAlone)
{
    const GalleryOptions options;
    for (const StoredOption& option : storedOptions()) {
        // Member is a variant of callables that each take the options and give one field. The
        // visit fetches the field of this entry, and the search then has to lead from that field
        // back to the entry.
        const StoredOption* found = std::visit(
            [&](auto member) { return findStoredField(options, member(const_cast<GalleryOptions&>(options))); },
            option.Member);
        // If two entries shared a member, the search could return only one of them and the check
        // would fail for the other.
        EXPECT_EQ(found, &option) << option.Section << "." << option.Key;
    }
}

TEST(OptionTableTest, EachKeyIsStoredOnce)
{
    // emplace reports false for a pair already in the set, which is how a second entry with the
    // same section and key shows up.
    std::set<std::pair<std::string_view, std::string_view>> keys;
    for (const StoredOption& option : storedOptions())
        EXPECT_TRUE(keys.emplace(option.Section, option.Key).second) << option.Section << "." << option.Key;
}

} // namespace
} // namespace lumigal
