// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

/// The command-line front end: the same options, settings file and "Create file" run as the
/// window, for scripts, tests and benchmarks.
namespace lumigal::cli {

/// An exit status of lumigal-cli and what it means; --help lists them from ExitStatuses.
struct ExitStatus {
    int Code;
    std::string_view Meaning;
    /// The status is Code plus the number of the signal that ended the process, as shells
    /// report it; the process never returns it itself.
    bool PlusSignal = false;
};

inline constexpr ExitStatus ExitPagesWritten { 0, "pages written (or settings printed, saved or listed)" };
inline constexpr ExitStatus ExitNoImages { 1, "no images found" };
inline constexpr ExitStatus ExitError { 2, "error" };
inline constexpr ExitStatus ExitUsage { 64, "bad usage" };
/// SIGINT, SIGTERM and SIGHUP end a run by their default action once its temporary files are
/// removed (installSignalCleanup).
inline constexpr ExitStatus ExitSignal { 128, "stopped by signal N (such as 2 for Ctrl-C); no temporary file is left",
    true };

/// Every exit status, in the order --help lists them.
inline constexpr std::array ExitStatuses { ExitPagesWritten, ExitNoImages, ExitError, ExitUsage, ExitSignal };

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
/// progress on err. Returns the Code of one of the exit statuses above.
int runCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, const CliEnvironment& env);

} // namespace lumigal::cli
