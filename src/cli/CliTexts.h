// SPDX-License-Identifier: MIT
#pragma once

#include "settings/OptionTable.h"

#include <string>

namespace lumigal::cli {

/// The text of --help, in the GNU layout that help2man reads, made from the option
/// declarations (CliOptions.h).
std::string helpText();

/// The text of --list-settings: one line per key of the option table, "SECTION.KEY", its kind,
/// its range and its default.
std::string settingsListText();

/// The default of a stored option as --list-settings shows it (texts in quotation marks).
std::string defaultValueText(const StoredOption& option);

} // namespace lumigal::cli
