// SPDX-License-Identifier: MIT
#include "app/InfoOptions.h"

#include "BuildConfig.h"

#include <string_view>

namespace lumigal::app {

const char* windowHelpText()
{
    return "Usage: lumigal [OPTION]... [DIRECTORY]\n"
           "Open the Lumigal window, which turns a folder of images into HTML gallery pages.\n"
           "With DIRECTORY, the window opens with it as the image directory.\n"
           "\n"
           "Options:\n"
           "  -h, --help     display this help and exit\n"
           "      --version  output version information and exit\n"
           "\n"
           "Qt's own options, such as -platform NAME and -style NAME, are accepted too.\n"
           "\n"
           "The window reads its options from $XDG_CONFIG_HOME/Lumigal.Ini (~/.config/Lumigal.Ini\n"
           "when XDG_CONFIG_HOME is not set) and stores them there when it closes.\n"
           "lumigal-cli makes the same galleries from the command line.\n";
}

// Looks for exact matches from left to right and answers the first, so "--version --help" prints
// only the version.
std::optional<int> answerInfoOption(int argc, const char* const* argv, std::ostream& out)
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Words after "--" are names, so "lumigal -- --help" is not a request for help.
        if (arg == "--")
            break;
        if (arg == "--help" || arg == "-h") {
            out << windowHelpText();
            // The flushed stream tests false when writing failed, for example on a full disk, and
            // the exit code is then 2.
            return out.flush() ? 0 : 2;
        }
        if (arg == "--version") {
            out << "lumigal " << config::Version << '\n';
            return out.flush() ? 0 : 2;
        }
    }
    return std::nullopt;
}

// Stops at the first error. For "a b" the result holds both Directory "a" and an Error, so callers
// must look at Error before they use Directory.
WindowArguments parseWindowArguments(int argc, const char* const* argv)
{
    WindowArguments arguments;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Only the first "--" is a separator: "-- -x" gives the directory "-x", and "-- --" gives
        // "--".
        if (!optionsEnded && arg == "--") {
            optionsEnded = true;
            continue;
        }
        // A lone "-" is a name like any other.
        if (!optionsEnded && arg.size() > 1 && arg.front() == '-') {
            arguments.Error = "unrecognized option '" + std::string(arg) + "'";
            return arguments;
        }
        if (arguments.Directory) {
            arguments.Error = "only one DIRECTORY can be given";
            return arguments;
        }
        // An empty argument also counts as the one directory, so Directory can be set and yet hold
        // an empty string.
        arguments.Directory = std::string(arg);
    }
    return arguments;
}

std::string windowUsageError(const std::string& error)
{
    return "lumigal: " + error + "\nTry 'lumigal --help' for more information.\n";
}

} // namespace lumigal::app
