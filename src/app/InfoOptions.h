// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <ostream>

namespace lumigal::app {

/// Answers --help and --version (also -h) before anything needs a display: prints the text
/// on out and gives the exit code. Nothing when the command line asks for neither; every
/// other argument is left to Qt, which takes its own (-platform, -style ...).
std::optional<int> answerInfoOption(int argc, const char* const* argv, std::ostream& out);

/// The text of lumigal --help, in the GNU layout that help2man reads.
const char* windowHelpText();

} // namespace lumigal::app
