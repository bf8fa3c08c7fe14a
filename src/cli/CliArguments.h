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
    bool operator==(const SettingOverride&) const = default;
};

enum class CliAction { Run, PrintSettings, SaveSettings, Help, Version };

/// What the command line asks for.
struct CliArguments {
    CliAction Action = CliAction::Run;
    std::optional<std::string> SettingsFile; ///< --settings; the user's file when absent
    std::vector<SettingOverride> Overrides; ///< every --set, in order
    std::optional<std::string> Directory; ///< DIRECTORY, as given
    std::string SaveTarget; ///< OUT of --save-settings
};

/// Reads the arguments (without the program name). Options take their value as the next
/// argument or after "="; "--" ends the options. --help and --version win over everything
/// after them. Throws UsageError for anything else: unknown options, missing values, a --set
/// that names no known setting, a second DIRECTORY, a DIRECTORY or a second action beside
/// --print-settings or --save-settings.
CliArguments parseCliArguments(const std::vector<std::string>& args);

} // namespace lumigal::cli
