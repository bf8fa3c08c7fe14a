// SPDX-License-Identifier: MIT
#include "settings/OptionTable.h"

#include "common/AsciiCase.h"
#include "settings/ImageFormats.h"
#include "settings/IniValues.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace lumigal {

namespace {

// Builds the one ordered table that ties settings keys to members of GalleryOptions, and turns an
// option's value into its file text. Small constexpr helpers make the rows, each holding a pointer
// to an accessor function instantiated for its member. The two fixed arrays and the image format
// flags are joined into a single vector on first use; reading, writing and lookup all go through
// that vector, so its order is also the order in which options are written. Since the table is not
// changed afterwards, pointers and spans into it stay valid.
template <auto Member> auto& topLevel(GalleryOptions& options)
{
    return options.*Member;
}

// Reaches a member in two steps, first the group and then its part, for example NavFont and then
// Size. The result has the same function type as topLevel gives for a member of that type, so both
// fit the same variant.
template <auto Group, auto Part> auto& groupPart(GalleryOptions& options)
{
    return (options.*Group).*Part;
}

// The accessor's return type comes from the member and selects the variant alternative, while Kind
// is set by hand. Naming a member that is not a bool could still compile and then throw
// std::bad_variant_access when the option is read or written.
template <auto Member> constexpr StoredOption flag(std::string_view section, std::string_view key)
{
    return { .Section = section, .Key = key, .Kind = OptionKind::Flag, .Member = &topLevel<Member> };
}

template <auto Member> constexpr StoredOption number(std::string_view section, std::string_view key, NumberRange range)
{
    // The range is just recorded in the row; nothing in this table moves a value into it.
    return { .Section = section, .Key = key, .Kind = OptionKind::Number, .Range = range, .Member = &topLevel<Member> };
}

template <auto Member> constexpr StoredOption color(std::string_view section, std::string_view key)
{
    // No range is given, since a colour out of bounds is replaced by the default on reading
    // instead of being moved to the nearest bound.
    return { .Section = section, .Key = key, .Kind = OptionKind::Color, .Member = &topLevel<Member> };
}

template <auto Member> constexpr StoredOption text(std::string_view section, std::string_view key)
{
    // MaxChars is the same constant that textValue cuts to, so the limit a row announces is the
    // one that reading applies.
    return { .Section = section,
        .Key = key,
        .Kind = OptionKind::Text,
        .MaxChars = ini::MaxValueChars,
        .Member = &topLevel<Member> };
}

// Font selects the member and Role labels it; the two are independent arguments, so a row must
// name a matching pair.
template <auto Font, FontRole Role> constexpr StoredOption fontName(std::string_view key)
{
    return { .Section = "Fonts",
        .Key = key,
        .Kind = OptionKind::Text,
        .Font = Role,
        .MaxChars = ini::MaxValueChars,
        .Member = &groupPart<Font, &FontSpec::Name> };
}

template <auto Font, FontRole Role> constexpr StoredOption fontSize(std::string_view key)
{
    // With no range given, the size keeps the default one, which spans all 32-bit integers.
    return { .Section = "Fonts",
        .Key = key,
        .Kind = OptionKind::Number,
        .Font = Role,
        .Member = &groupPart<Font, &FontSpec::Size> };
}

template <auto Font, auto Style, FontRole Role> constexpr StoredOption fontStyle(std::string_view key)
{
    return {
        .Section = "Fonts", .Key = key, .Kind = OptionKind::Flag, .Font = Role, .Member = &groupPart<Font, Style>
    };
}

template <auto Part>
constexpr StoredOption thumbnailOption(std::string_view key, OptionKind kind, NumberRange range = StoredOption {}.Range)
{
    // MaxChars stays 0 for flags and numbers, because it has a meaning for texts alone. Kind must
    // fit the type of Part, as for the other helpers.
    return { .Section = "Thumbnails",
        .Key = key,
        .Kind = kind,
        .Range = range,
        .MaxChars = kind == OptionKind::Text ? ini::MaxValueChars : 0,
        .Member = &groupPart<&GalleryOptions::Thumbnails, Part> };
}

// An option added to the section later: a file of default options leaves it out.
constexpr StoredOption writtenWhenSet(StoredOption option)
{
    // The row is taken by value, changed and returned, so these wrappers can be nested and still
    // be evaluated at compile time.
    option.WrittenWhenSet = true;
    return option;
}

// An option of a section that follows the directory history in the file.
constexpr StoredOption afterHistory(StoredOption option)
{
    // The row keeps its place in the table; storeSettings makes two passes and picks up the marked
    // rows in the second, after the history.
    option.AfterHistory = true;
    return option;
}

// An option of the "[Web]" group added to that section later: a file of default options leaves
// it out.
template <auto Part>
constexpr StoredOption webOption(std::string_view key, OptionKind kind, NumberRange range = StoredOption {}.Range)
{
    return { .Section = "Web",
        .Key = key,
        .Kind = kind,
        .Range = range,
        .MaxChars = kind == OptionKind::Text ? ini::MaxValueChars : 0,
        .AfterHistory = true,
        .WrittenWhenSet = true,
        .Member = &groupPart<&GalleryOptions::Web, Part> };
}

using O = GalleryOptions;
constexpr FontRole Description = FontRole::Description;
constexpr FontRole Navigation = FontRole::Navigation;
constexpr FontRole Title = FontRole::Title;

// The order is that of the file: a file written from nothing holds its sections in the order
// of their first write, and the second group of "Pictures" keys lands in the first section.
// The flags of the image formats come from their table: the established ones between these
// two parts, the later ones after both.
const std::array LeadingOptions {
    text<&O::OutputFile>("Main", "OuputFile"),
    text<&O::LastDir>("Main", "LastDir"),
    text<&O::BackgroundPattern>("Main", "Backgroundpattern"),
};

// Rows without the mark are written in this order before the history, and marked rows in this
// order after it. A section and key pair should occur once: a repeated pair would be written
// twice, the last value staying, while findStoredOption would return the first row.
const std::array FollowingOptions {
    flag<&O::WebSafe>("Color", "WebSafe"),
    color<&O::Color>("Color", "Value"),
    flag<&O::UseWidth>("Pictures", "UseWidth"),
    flag<&O::UseHeight>("Pictures", "UseHeight"),
    number<&O::PixelWidth>("Pictures", "PixelWidth", PixelRange),
    number<&O::PixelHeight>("Pictures", "PixelHeight", PixelRange),
    flag<&O::UseAmount>("Pictures", "UseAmount"),
    flag<&O::UsePreview>("Pictures", "UsePreview"),
    number<&O::Amount>("Pictures", "Amount", AmountRange),
    flag<&O::Center>("Pictures", "Center"),
    flag<&O::UsePreviousText>("Pages", "UsePreviousText"),
    flag<&O::UseNextText>("Pages", "UseNextText"),
    text<&O::TextPreviousImageFile>("Pages", "TextPreviousImageFile"),
    text<&O::TextNextImageFile>("Pages", "TextNextImageFile"),
    number<&O::Column>("Misc", "Column", ColumnRange),
    flag<&O::IncludeSubDirs>("Misc", "IncludeSubDirs"),
    flag<&O::HideImageName>("Misc", "HideImageName"),
    flag<&O::HideImageSize>("Misc", "HideImageSize"),
    flag<&O::HideImageDir>("Misc", "HideImageDir"),
    text<&O::PageCaption>("Misc", "PageCaption"),
    flag<&O::UsePageCaption>("Misc", "UsePageCaption"),
    flag<&O::UseFont>("Fonts", "UseFont"),
    flag<&O::UseNavFont>("Fonts", "UseNavFont"),
    flag<&O::UseTitleFont>("Fonts", "UseTitleFont"),
    fontName<&O::Font, Description>("Font"),
    fontSize<&O::Font, Description>("Fontsize"),
    fontStyle<&O::Font, &FontSpec::Bold, Description>("FontBold"),
    fontStyle<&O::Font, &FontSpec::Italic, Description>("FontItalic"),
    fontStyle<&O::Font, &FontSpec::Underline, Description>("FontUnderline"),
    fontStyle<&O::Font, &FontSpec::StrikeOut, Description>("FontStrikeOut"),
    fontName<&O::NavFont, Navigation>("NavFont"),
    fontSize<&O::NavFont, Navigation>("NavFontsize"),
    fontStyle<&O::NavFont, &FontSpec::Bold, Navigation>("NavFontBold"),
    fontStyle<&O::NavFont, &FontSpec::Italic, Navigation>("NavFontItalic"),
    fontStyle<&O::NavFont, &FontSpec::Underline, Navigation>("NavFontUnderline"),
    fontStyle<&O::NavFont, &FontSpec::StrikeOut, Navigation>("NavFontStrikeOut"),
    // The title font keeps no style, and no font keeps its colour.
    fontName<&O::TitleFont, Title>("TitleFont"),
    fontSize<&O::TitleFont, Title>("TitleFontSize"),
    // Sections added later are written after the directory history.
    afterHistory(thumbnailOption<&ThumbnailOptions::Create>("Create", OptionKind::Flag)),
    afterHistory(thumbnailOption<&ThumbnailOptions::Size>("Size", OptionKind::Number, ThumbnailSizeRange)),
    afterHistory(thumbnailOption<&ThumbnailOptions::Quality>("Quality", OptionKind::Number, ThumbnailQualityRange)),
    afterHistory(thumbnailOption<&ThumbnailOptions::Folder>("Folder", OptionKind::Text)),
    afterHistory(
        thumbnailOption<&ThumbnailOptions::MaxPixels>("MaxPixels", OptionKind::Number, ThumbnailMaxPixelsRange)),
    afterHistory(number<&O::Style>("Web", "Style", StyleRange)),
    webOption<&WebOptions::SiteFolder>("SiteFolder", OptionKind::Text),
    webOption<&WebOptions::Sort>("Sort", OptionKind::Number, SortRange),
    webOption<&WebOptions::Captions>("Captions", OptionKind::Flag),
    webOption<&WebOptions::ShowExif>("ShowExif", OptionKind::Flag),
    webOption<&WebOptions::Viewer>("Viewer", OptionKind::Flag),
    webOption<&WebOptions::Albums>("Albums", OptionKind::Flag),
    webOption<&WebOptions::HighDensity>("HighDensity", OptionKind::Flag),
    webOption<&WebOptions::Language>("Language", OptionKind::Text),
    webOption<&WebOptions::BaseUrl>("BaseUrl", OptionKind::Text),
    webOption<&WebOptions::Originals>("Originals", OptionKind::Flag),
    // Written into its section, after MaxPixels, which files of before end with.
    afterHistory(
        writtenWhenSet(thumbnailOption<&ThumbnailOptions::LargeSize>("LargeSize", OptionKind::Number, LargeSizeRange))),
};

// The flag of format I of the table; a format added later is written after the history.
template <std::size_t I> constexpr StoredOption formatFlag()
{
    constexpr const ImageFormat& format = ImageFormats[I];
    StoredOption option = flag<format.Enabled>(format.Section, format.Key);
    option.AfterHistory = !format.Established;
    return option;
}

// Appends the flags of the established formats, or of the later ones, in table order.
void appendFormatFlags(std::vector<StoredOption>& options, bool established)
{
    // An ordinary loop index could not be passed to formatFlag, so the fold expands to one step
    // per format. The comma operator runs the steps from left to right, which keeps table order,
    // and void() gives the skipped formats a matching type.
    [&]<std::size_t... I>(std::index_sequence<I...>)
    {
        ((ImageFormats[I].Established == established ? options.push_back(formatFlag<I>()) : void()), ...);
    }
    (std::make_index_sequence<ImageFormats.size()>());
}

const std::vector<StoredOption>& allOptions()
{
    // Filled once, on the first call, and shared by all later calls. Callers keep references to
    // its rows, as storedOptionOf does, so the vector must not grow or be rebuilt after this.
    static const std::vector<StoredOption> options = [] {
        std::vector<StoredOption> all(LeadingOptions.begin(), LeadingOptions.end());
        appendFormatFlags(all, true);
        all.insert(all.end(), FollowingOptions.begin(), FollowingOptions.end());
        // The later formats come last, and formatFlag marks them for writing after the history, so
        // they follow the marked rows of FollowingOptions in the file.
        appendFormatFlags(all, false);
        return all;
    }();
    return options;
}

} // namespace

std::span<const StoredOption> storedOptions()
{
    return allOptions();
}

std::string storedValueText(const StoredOption& option, const GalleryOptions& options)
{
    // Each case asks for the type that belongs to its Kind; a row whose accessor has another type
    // makes field throw.
    switch (option.Kind) {
    case OptionKind::Flag:
        return option.field<bool>(options) ? "1" : "0";
    case OptionKind::Number:
        return std::to_string(option.field<std::int32_t>(options));
    case OptionKind::Color:
        // Colours are stored in decimal, not hexadecimal: 0xFF becomes "255".
        return std::to_string(option.field<ColorValue>(options));
    case OptionKind::Text:
        return option.field<std::string>(options);
    }
    // Reached when Kind holds none of the listed values; a new kind needs its own case, or its
    // options would be stored as empty texts.
    return {};
}

bool sameSettingsName(std::string_view a, std::string_view b)
{
    return ascii::equalsIgnoringCase(a, b);
}

const StoredOption* findStoredOption(std::string_view section, std::string_view key)
{
    const std::vector<StoredOption>& options = allOptions();
    const auto found = std::ranges::find_if(options, [&](const StoredOption& option) {
        // Both names have to match, since a key name is unique only within its section. "main"
        // with "ouputfile" finds the OutputFile row.
        return sameSettingsName(option.Section, section) && sameSettingsName(option.Key, key);
    });
    // The address points into the shared table, so the caller does not own it and may keep it.
    return found == options.end() ? nullptr : &*found;
}

} // namespace lumigal
