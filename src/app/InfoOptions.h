// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <ostream>
#include <string>

namespace lumigal::app {

/// Answers --help and --version (also -h) before anything needs a display: prints the text
/// on out and gives the exit code. Nothing when the command line asks for neither; every
/// other argument is left to Qt, which takes its own (-platform, -style ...).
std::optional<int> answerInfoOption(int argc, const char* const* argv, std::ostream& out);

/// What the window's command line asks for, once Qt has taken its own options out of it.
struct WindowArguments {
    /// The image directory to open with, as given; none: the stored one.
    std::optional<std::string> Directory;
    /// A usage error ("unrecognized option '--x'"); the program then prints it with the help
    /// hint (windowUsageError) and ends with status 64 before any window opens.
    std::string Error;
};

/// Reads [--] [DIRECTORY] from the arguments Qt left (argv[0] is the program).
WindowArguments parseWindowArguments(int argc, const char* const* argv);

/// The lines a usage error prints on stderr: "lumigal: <error>" and the help hint.
std::string windowUsageError(const std::string& error);

/// The status a usage error ends the program with.
inline constexpr int WindowUsageExit = 64;

/// The text of lumigal --help, in the GNU layout that help2man reads.
const char* windowHelpText();

} // namespace lumigal::app
