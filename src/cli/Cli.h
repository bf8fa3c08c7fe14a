// SPDX-License-Identifier: MIT
#pragma once

#include <ostream>
#include <string>
#include <vector>

/// The command-line front end: the same options, settings file and "Create file" run as the
/// window, for scripts, tests and benchmarks.
namespace lumigal::cli {

/// Exit codes.
inline constexpr int ExitPagesWritten = 0;
inline constexpr int ExitNoImages = 1;
inline constexpr int ExitError = 2;
inline constexpr int ExitUsage = 64;

/// What the front end takes from the process, gathered by main and given by tests.
struct CliEnvironment {
    std::string WorkingDir; ///< a relative DIRECTORY and the start-up directory
    std::string DefaultSettingsFile; ///< read when --settings is not given; never written
    bool ProgressOnStderr = false; ///< stderr is a terminal
};

/// The environment of this process: the current directory as the shell shows it ($PWD when it
/// names the current directory, so links in it stay), the user's settings file and whether
/// stderr is a terminal.
CliEnvironment processEnvironment();

/// Runs one command line (args without the program name): results on out, messages and
/// progress on err. Returns one of the exit codes above.
int runCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, const CliEnvironment& env);

} // namespace lumigal::cli
