// SPDX-License-Identifier: MIT
#pragma once

#include "settings/OptionTable.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace lumigal::cli {

/// What an option of the command line does besides naming settings.
enum class CliOptionRole {
    Setting, ///< stands for one or more settings keys
    SettingsFile, ///< --settings FILE
    Set, ///< --set SECTION.KEY=VALUE
    PrintSettings,
    SaveSettings,
    ListSettings,
    Quiet,
    Help,
    Version,
};

/// One settings key a named option fills, named by the member of GalleryOptions it stores
/// (storedOptionOf<&GalleryOptions::Column>), so that its section and key are those of the
/// option table. Value is the text stored; ArgumentValue means the option's argument (after
/// translating a choice word, see CliOption::Choices).
struct CliOptionKey {
    StoredOptionRef Option;
    std::string_view Value = ArgumentValue;
    static constexpr std::string_view ArgumentValue = "";
};

/// A word an option accepts and the number it stores.
struct CliChoice {
    std::string_view Word;
    std::int32_t Value;
};

/// One option of the command line: the parser, --help and the man page are made from these.
struct CliOption {
    std::string_view Long; ///< without "--"
    char Short = 0; ///< 0: none
    std::string_view Argument; ///< its placeholder ("FILE", "N"); empty: the option takes none
    std::string_view Help; ///< one sentence; a number key's range is appended
    CliOptionRole Role = CliOptionRole::Setting;
    std::span<const CliOptionKey> Keys; ///< Setting only
    std::span<const CliChoice> Choices; ///< when the argument is one of these words
    /// The argument is a path, relative to the working directory (SettingOverride::IsPath).
    bool PathArgument = false;
};

/// The options of the command line, in the order --help lists them.
std::span<const CliOption> cliOptions();

/// "N (1 to 24)"-style help of an option: its text plus the range of a number key it fills.
std::string cliOptionHelp(const CliOption& option);

/// The settings value that a named option's argument stands for; throws UsageError when the
/// option takes choice words and the argument is none of them.
std::string cliOptionValue(const CliOption& option, const CliOptionKey& key, const std::string& argument);

} // namespace lumigal::cli
