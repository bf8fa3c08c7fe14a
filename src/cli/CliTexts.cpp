// SPDX-License-Identifier: MIT
#include "cli/CliTexts.h"

#include "cli/Cli.h"
#include "cli/CliOptions.h"
#include "settings/GalleryOptions.h"
#include "settings/OptionTable.h"

#include <algorithm>
#include <array>
#include <sstream>
#include <vector>

namespace lumigal::cli {

namespace {

// Builds the texts of --help and --list-settings as complete strings and leaves the printing to
// the caller. helpText goes through cliOptions() and sets each synopsis to the left of its wrapped
// help; settingsListText first collects rows from storedOptions(), then measures the columns, then
// pads them. Both draw on the tables, so a new entry there shows up here without an edit. Widths
// are counted in bytes, so the columns line up only for ASCII text.
constexpr std::size_t LineWidth = 79;
constexpr std::size_t HelpColumn = 30;
constexpr std::size_t ExitCodeWidth = 3; // the codes are right-aligned in this many columns

// text broken into lines of at most LineWidth characters, each after indent blanks; the first
// line goes on after whatever the caller already wrote up to column first.
std::string wrapped(const std::string& text, std::size_t first, std::size_t indent)
{
    std::string result;
    std::size_t column = first;
    std::istringstream words(text);
    std::string word;
    bool lineStart = true;
    // Reading by words folds runs of blanks and line breaks in the text into single blanks.
    while (words >> word) {
        // The 1 is the blank before the word: at column 75 a word of 3 letters ends at 79 and
        // fits, one of 4 goes to the next line. A word too long for any line stays whole, and the
        // lineStart test keeps it from leaving an empty line before it.
        if (!lineStart && column + 1 + word.size() > LineWidth) {
            result += '\n' + std::string(indent, ' ');
            column = indent;
            lineStart = true;
        }
        if (!lineStart) {
            result += ' ';
            ++column;
        }
        result += word;
        column += word.size();
        lineStart = false;
    }
    return result + '\n';
}

std::string optionSynopsis(const CliOption& option)
{
    // Six blanks take the place of "  -o, ", so that the long names line up whether or not there
    // is a short one.
    std::string text = option.Short ? std::string("  -") + option.Short + ", " : std::string("      ");
    text.append("--").append(option.Long);
    if (!option.Argument.empty())
        text.append("=").append(option.Argument);
    return text;
}

std::string kindText(const StoredOption& option)
{
    switch (option.Kind) {
    case OptionKind::Flag:
        return "flag";
    case OptionKind::Number:
        return "number";
    case OptionKind::Color:
        return "colour";
    case OptionKind::Text:
        return "text";
    }
    return {};
}

std::string rangeText(const StoredOption& option)
{
    // A flag's range is fixed text; the Range of the table is read only for numbers, and MaxChars
    // only for texts.
    switch (option.Kind) {
    case OptionKind::Flag:
        return "0 or 1";
    case OptionKind::Number:
        return std::to_string(option.Range.Min) + " to " + std::to_string(option.Range.Max);
    case OptionKind::Color:
        return "0 to " + std::to_string(White) + " (0xBBGGRR)";
    case OptionKind::Text:
        return "up to " + std::to_string(option.MaxChars) + " characters";
    }
    return {};
}

} // namespace

std::string defaultValueText(const StoredOption& option)
{
    // The default is read from a freshly made GalleryOptions, so there is no second list of
    // defaults to keep in step.
    const std::string text = storedValueText(option, GalleryOptions {});
    return option.Kind == OptionKind::Text ? "\"" + text + "\"" : text;
}

namespace {

std::string padded(std::string text, std::size_t width)
{
    // Leaves at least two blanks after the text, even if it fills the width, and never cuts it:
    // "flag" at width 8 gets four blanks, at width 5 two.
    text.resize(std::max(text.size() + 2, width), ' ');
    return text;
}

} // namespace

std::string helpText()
{
    std::string text = "Usage: lumigal-cli [OPTION]... [DIRECTORY]\n"
                       "  or:  lumigal-cli [OPTION]... --print-settings\n"
                       "  or:  lumigal-cli [OPTION]... --save-settings=OUT\n"
                       "  or:  lumigal-cli --list-settings\n"
                       "Write the HTML gallery of the images in DIRECTORY (default: the image directory of\n"
                       "the settings) as \"Create file\" in the Lumigal window does, with the window's options.\n"
                       "Print \"Count: N\", the number of images found, then the name of each page written.\n"
                       "\n"
                       "Options:\n";
    for (const CliOption& option : cliOptions()) {
        const std::string synopsis = optionSynopsis(option);
        // A synopsis of up to 28 characters leaves room for two blanks before the help column. "
        // --set=SECTION.KEY=VALUE" has 29, so its help starts on the next line.
        if (synopsis.size() + 2 > HelpColumn)
            text += synopsis + '\n' + std::string(HelpColumn, ' ');
        else
            text += padded(synopsis, HelpColumn);
        text += wrapped(cliOptionHelp(option), HelpColumn, HelpColumn);
    }
    text += "\n"
            "Long options may be abbreviated while they stay unambiguous. The named options and\n"
            "--set act as if the settings file held their values; a value that the file would\n"
            "clamp or not understand is used as the file would use it, with a warning.\n"
            "\n"
            "The options are read from the user's settings file, $XDG_CONFIG_HOME/Lumigal.Ini\n"
            "(~/.config/Lumigal.Ini when XDG_CONFIG_HOME is not set), which lumigal-cli only\n"
            "reads, never writes.\n"
            "\n"
            "Exit status:\n";
    for (const ExitStatus& status : ExitStatuses) {
        const std::string code = std::to_string(status.Code) + (status.PlusSignal ? "+N" : "");
        // The comparison comes before the subtraction because the sizes are unsigned: a code
        // longer than ExitCodeWidth would otherwise wrap round to a huge count of blanks.
        text += std::string(code.size() < ExitCodeWidth ? ExitCodeWidth - code.size() : 0, ' ') + code + "  "
            + std::string(status.Meaning) + '\n';
    }
    return text;
}

std::string settingsListText()
{
    // The headings are an ordinary first row, so they count towards the column widths too.
    std::vector<std::array<std::string, 4>> rows { { "SETTING", "KIND", "RANGE", "DEFAULT" } };
    for (const StoredOption& option : storedOptions())
        rows.push_back({ std::string(option.Section) + "." + std::string(option.Key), kindText(option),
            rangeText(option), defaultValueText(option) });
    // Three widths for four columns: the last one is not padded, which keeps blanks off the line
    // ends.
    std::array<std::size_t, 3> widths {};
    for (const auto& row : rows)
        for (std::size_t i = 0; i < widths.size(); ++i)
            widths[i] = std::max(widths[i], row[i].size());
    std::string text;
    for (const auto& row : rows)
        text += padded(row[0], widths[0] + 2) + padded(row[1], widths[1] + 2) + padded(row[2], widths[2] + 2) + row[3]
            + '\n';
    return text;
}

} // namespace lumigal::cli
