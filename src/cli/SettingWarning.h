// SPDX-License-Identifier: MIT
#pragma once

#include "cli/CliArguments.h"

#include <optional>
#include <string>

namespace lumigal::cli {

/// What the settings file's rules make of a value that they do not take as it is: a number
/// that is moved into its range, a value that is no number and so gives the default, a colour
/// outside the plain colours, a text cut to its most characters. Nothing for a value taken as
/// written (blanks and enclosing quotation marks are dropped silently, as in the file).
std::optional<std::string> settingWarning(const SettingOverride& setting);

} // namespace lumigal::cli
