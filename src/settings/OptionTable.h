// SPDX-License-Identifier: MIT
#pragma once

#include "settings/GalleryOptions.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

namespace lumigal {

/// How a stored option's value is written and read back.
enum class OptionKind {
    Flag, ///< "1" or "0"; any non-zero number reads as true
    Number, ///< a decimal number, moved into its range after reading
    Color, ///< a plain colour as a decimal number; anything outside 0 to White reads as the default
    Text, ///< a text value, of which the file keeps MaxChars characters
};

/// Which of the three fonts a key describes a part of.
enum class FontRole { None, Description, Navigation, Title };

/// Access to the member of GalleryOptions that an option fills. A plain function rather than a
/// pointer to member so that the parts of the three fonts can be reached too.
template <typename T> using OptionMember = T& (*)(GalleryOptions&);

/// One key of the settings file and the option it keeps.
struct StoredOption {
    std::string_view Section;
    std::string_view Key; ///< the stored spelling, "OuputFile" included
    OptionKind Kind;
    FontRole Font = FontRole::None;
    /// Numbers only: the range the value is moved into after reading.
    NumberRange Range { std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max() };
    /// Texts only: the most characters a value keeps through the file.
    std::size_t MaxChars = 0;
    /// Written after the directory history: options added after the established file format
    /// keep their sections behind all of its sections.
    bool AfterHistory = false;
    /// Written only when its value differs from the default or the file holds the key already:
    /// a key added to a section that files hold already leaves a file of default options as
    /// it was, byte for byte.
    bool WrittenWhenSet = false;
    std::variant<OptionMember<bool>, OptionMember<std::int32_t>, OptionMember<ColorValue>, OptionMember<std::string>>
        Member;

    /// The member this option fills; T must match Kind (bool, std::int32_t, ColorValue or
    /// std::string), else std::bad_variant_access is thrown.
    template <typename T> T& field(GalleryOptions& options) const { return std::get<OptionMember<T>>(Member)(options); }
    template <typename T> const T& field(const GalleryOptions& options) const
    {
        // The accessor only forms a reference; handing it back as const leaves options unchanged.
        return std::get<OptionMember<T>>(Member)(const_cast<GalleryOptions&>(options));
    }
};

/// Every option the settings file keeps, in the order the file is written. Each option's
/// default is its value in a default-constructed GalleryOptions.
std::span<const StoredOption> storedOptions();

/// The text the settings file stores for an option's value in options: "1" or "0" for a flag,
/// a decimal number for a number or a colour, the text itself for a text.
std::string storedValueText(const StoredOption& option, const GalleryOptions& options);

/// The option stored under section and key (letter case ignored), or null.
const StoredOption* findStoredOption(std::string_view section, std::string_view key);

/// The option that fills field, a member of options or a part of one of its groups, or null.
/// T must be a type an option edits (bool, std::int32_t, ColorValue or std::string), else the
/// call does not compile.
template <typename T> const StoredOption* findStoredField(const GalleryOptions& options, const T& field)
{
    // A member is known by its place in one object: two rows never share a place and a type.
    for (const StoredOption& option : storedOptions())
        if (std::holds_alternative<OptionMember<T>>(option.Member) && &option.field<T>(options) == &field)
            return &option;
    return nullptr;
}

/// The option that fills a member of GalleryOptions (`&GalleryOptions::Column`), or null.
template <typename T> const StoredOption* findStoredOption(T GalleryOptions::*member)
{
    const GalleryOptions probe;
    return findStoredField(probe, probe.*member);
}

/// The option that fills a part of a group member of GalleryOptions
/// (`&GalleryOptions::Thumbnails, &ThumbnailOptions::Size`), or null.
template <typename Group, typename T> const StoredOption* findStoredOption(Group GalleryOptions::*group, T Group::*part)
{
    const GalleryOptions probe;
    return findStoredField(probe, (probe.*group).*part);
}

/// The option that fills the member named by path (as for findStoredOption). Throws
/// std::logic_error when no option fills it: the code that names a member relies on its row,
/// so a wrong name must stop the program the first time it is used, in every test.
template <typename... Path> const StoredOption& storedOption(Path... path)
{
    if (const StoredOption* option = findStoredOption(path...))
        return *option;
    throw std::logic_error("a member of GalleryOptions that no stored option fills is bound to a control or a "
                           "command-line option");
}

/// The stored option of a member known at compile time, as storedOption gives it
/// (`storedOptionOf<&GalleryOptions::Column>`): a plain function, so that constant tables can
/// name options by member and look them up when they are used.
template <auto... Path> const StoredOption& storedOptionOf()
{
    static const StoredOption& option = storedOption(Path...);
    return option;
}

/// A function that hands out one stored option, such as storedOptionOf<...>.
using StoredOptionRef = const StoredOption& (*)();

/// The key that is read but never written: while it reads false, the description font's face
/// is not taken from the file.
inline constexpr std::string_view FontGuardSection = "Thumb";
inline constexpr std::string_view FontGuardKey = "NameExtensionPrev";

/// The section of the directory history, whose keys are "1" to "10".
inline constexpr std::string_view HistorySection = "DirHistory";

/// True when the two names are equal with ASCII letters compared without regard to case, as
/// the settings file matches sections and keys.
bool sameSettingsName(std::string_view a, std::string_view b);

} // namespace lumigal
