// SPDX-License-Identifier: MIT
#include "cli/SettingWarning.h"

#include "cli/CliTexts.h"
#include "settings/GalleryOptions.h"
#include "settings/IniValues.h"
#include "settings/OptionTable.h"
#include "text/Utf8.h"

#include <algorithm>

namespace lumigal::cli {

namespace {

// The characters of a value as the file reads it, before it is cut: blanks and a pair of
// enclosing quotation marks do not count, invalid UTF-8 is one character a byte.
std::size_t valueChars(std::string_view raw)
{
    // Measures the text without its enclosing quotation marks, so they do not use up any of the
    // permitted length.
    const std::string_view text = ini::unquoted(raw);
    if (!isValidUtf8(text))
        return text.size();
    // Counts the bytes that begin a character, skipping continuation bytes (binary 10xxxxxx): "é"
    // is C3 A9 and counts once.
    return static_cast<std::size_t>(
        std::ranges::count_if(text, [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// Returns the second half of the sentence, which settingWarning puts after "SECTION.KEY=VALUE ",
// or nothing if the value is used as it stands.
std::optional<std::string> problem(const StoredOption& option, const std::string& text)
{
    if (option.Kind == OptionKind::Text) {
        if (valueChars(text) > option.MaxChars)
            return "is longer than " + std::to_string(option.MaxChars) + " characters; using its first "
                + std::to_string(option.MaxChars);
        return std::nullopt;
    }
    // Flags, numbers and colours all have to read as a number first; only then do the checks for
    // each kind apply.
    const std::optional<std::int32_t> number = ini::numberValue(ini::textValue(text));
    if (!number)
        return "is not a number; using the default " + defaultValueText(option);
    // With a range of 1 to 24, a value of 30 gives "is outside 1 to 24; using 24". A flag is not
    // held to a range here, so a flag of 5 passes without a warning.
    if (option.Kind == OptionKind::Number && option.Range.clamp(*number) != *number)
        return "is outside " + std::to_string(option.Range.Min) + " to " + std::to_string(option.Range.Max) + "; using "
            + std::to_string(option.Range.clamp(*number));
    if (option.Kind == OptionKind::Color && !isPlainColor(*number))
        return "is not a colour (0 to " + std::to_string(White) + "); using the default " + defaultValueText(option);
    return std::nullopt;
}

} // namespace

std::optional<std::string> settingWarning(const SettingOverride& setting)
{
    const StoredOption* option = findStoredOption(setting.Section, setting.Key);
    // An unknown key gives no warning; parseOverride has already refused such keys for --set.
    if (!option)
        return std::nullopt;
    const std::optional<std::string> found = problem(*option, setting.Value);
    if (!found)
        return std::nullopt;
    // Section and key are spelled as in the option table, the value as it was given.
    return std::string(option->Section) + "." + std::string(option->Key) + "=" + setting.Value + " " + *found;
}

} // namespace lumigal::cli
