// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace lumigal::cli {

/// The command line was not understood; the message says what is wrong.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// One "--set SECTION.KEY=VALUE".
struct SettingOverride {
    std::string Section;
    std::string Key;
    std::string Value;
    /// The value is a path given on the command line: a relative one is taken relative to the
    /// working directory, as the shell's user means it, not to the image directory.
    bool IsPath = false;
    bool operator==(const SettingOverride&) const = default;
};

enum class CliAction { Run, PrintSettings, SaveSettings, ListSettings, Help, Version };

/// What the command line asks for.
struct CliArguments {
    CliAction Action = CliAction::Run;
    std::optional<std::string> SettingsFile; ///< --settings; the user's file when absent
    std::vector<SettingOverride> Overrides; ///< every --set and named option, in order
    bool Quiet = false; ///< --quiet: no page listing, no warnings
    std::optional<std::string> Directory; ///< DIRECTORY, as given
    std::string SaveTarget; ///< OUT of --save-settings
};

/// Reads the arguments (without the program name) with the GNU conventions: long options may
/// be abbreviated while unambiguous and take their value as the next argument or after "=",
/// short ones may be bundled, options and DIRECTORY may come in any order, "--" ends the
/// options. Named options (--columns ...) become overrides of their settings keys, in order
/// with every --set. --help and --version win over everything after them. Throws UsageError
/// for anything else: unknown or ambiguous options, missing values, a --set that names no
/// known setting, an empty or a second DIRECTORY, a DIRECTORY or a second action beside
/// --print-settings, --save-settings or --list-settings.
CliArguments parseCliArguments(const std::vector<std::string>& args);

} // namespace lumigal::cli
