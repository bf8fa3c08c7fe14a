// SPDX-License-Identifier: MIT
#include "cli/CliOptions.h"

#include "cli/CliArguments.h"
#include "settings/OptionTable.h"

#include <array>

namespace lumigal::cli {

namespace {

using R = CliOptionRole;
using K = CliOptionKey;
using O = GalleryOptions;

// Declares the options of the command line as data and turns their arguments into settings text.
// Each named option points at an array of the settings keys it fills and, if it takes words, at an
// array of choices; a key carries either a fixed text such as "1" or takes the option's argument.
// The parser reads the table through cliOptions() and gets the text to store from cliOptionValue,
// while cliOptionHelp completes the help sentence. The entries hold spans, not copies, so the
// arrays must live as long as the table, which namespace scope ensures.
constexpr std::array OutputKeys { K { storedOptionOf<&O::OutputFile> } };
constexpr std::array RecursiveKeys { K { storedOptionOf<&O::IncludeSubDirs>, "1" } };
constexpr std::array ColumnKeys { K { storedOptionOf<&O::Column> } };
// The first key switches the feature on with a fixed "1" and the second takes N, so one option
// does both. Width and height follow the same pattern.
constexpr std::array PerPageKeys { K { storedOptionOf<&O::UseAmount>, "1" }, K { storedOptionOf<&O::Amount> } };
constexpr std::array WidthKeys { K { storedOptionOf<&O::UseWidth>, "1" }, K { storedOptionOf<&O::PixelWidth> } };
constexpr std::array HeightKeys { K { storedOptionOf<&O::UseHeight>, "1" }, K { storedOptionOf<&O::PixelHeight> } };
constexpr std::array LinkKeys { K { storedOptionOf<&O::UsePreview>, "1" } };
constexpr std::array ThumbnailKeys { K { storedOptionOf<&O::Thumbnails, &ThumbnailOptions::Create>, "1" } };
// Sets Create too, so that --thumb-size works without --thumbnails beside it.
constexpr std::array ThumbSizeKeys { K { storedOptionOf<&O::Thumbnails, &ThumbnailOptions::Create>, "1" },
    K { storedOptionOf<&O::Thumbnails, &ThumbnailOptions::Size> } };
// Only SiteFolder takes OUT; the other keys are fixed. Overrides keep the order of the command
// line, so in "--site out --style classic" the override for the classic style comes after the one
// made here.
constexpr std::array SiteKeys { K { storedOptionOf<&O::Web, &WebOptions::SiteFolder> },
    K { storedOptionOf<&O::Style>, "1" }, K { storedOptionOf<&O::Thumbnails, &ThumbnailOptions::Create>, "1" },
    K { storedOptionOf<&O::Web, &WebOptions::Viewer>, "1" }, K { storedOptionOf<&O::Web, &WebOptions::Albums>, "1" },
    K { storedOptionOf<&O::Web, &WebOptions::HighDensity>, "1" } };
constexpr std::array StyleKeys { K { storedOptionOf<&O::Style> } };
// The words are what the user types; cliOptionValue stores the number beside them, so a word can
// change without touching settings files.
constexpr std::array StyleChoices { CliChoice { "classic", ClassicStyle }, CliChoice { "modern", ModernStyle } };
constexpr std::array CaptionKeys { K { storedOptionOf<&O::Web, &WebOptions::Captions>, "1" } };
constexpr std::array OriginalsKeys { K { storedOptionOf<&O::Web, &WebOptions::Originals>, "1" } };
constexpr std::array SortKeys { K { storedOptionOf<&O::Web, &WebOptions::Sort> } };
constexpr std::array SortChoices { CliChoice { "name", SortByName }, CliChoice { "date", SortByDate },
    CliChoice { "newest", SortNewestFirst } };

// The order is that of --help, and the parser numbers its long options by it, anew for each parse,
// so entries may be moved or inserted freely. An entry with empty Keys works through its Role
// alone. Only "site" sets the last field: its OUT is relative to the working directory, while a
// relative FILE of "output" lies in DIRECTORY.
const std::array Options {
    CliOption { "output", 'o', "FILE", "write the gallery to FILE (a relative FILE lies in DIRECTORY)", R::Setting,
        OutputKeys, {} },
    CliOption { "recursive", 'r', "", "include the images of every subdirectory", R::Setting, RecursiveKeys, {} },
    CliOption { "columns", 'c', "N", "put N images in a row", R::Setting, ColumnKeys, {} },
    CliOption { "per-page", 'n', "N", "split the gallery into pages of N images", R::Setting, PerPageKeys, {} },
    CliOption { "width", 0, "N", "show every image N pixels wide", R::Setting, WidthKeys, {} },
    CliOption { "height", 0, "N", "show every image N pixels high", R::Setting, HeightKeys, {} },
    CliOption { "link-originals", 0, "", "link every image to its image file", R::Setting, LinkKeys, {} },
    CliOption { "thumbnails", 0, "", "make thumbnail files and show them", R::Setting, ThumbnailKeys, {} },
    CliOption { "thumb-size", 0, "N", "make thumbnails of at most N pixels", R::Setting, ThumbSizeKeys, {} },
    CliOption {
        "style", 0, "STYLE", "write pages in the classic or the modern STYLE", R::Setting, StyleKeys, StyleChoices },
    CliOption { "site", 0, "OUT",
        "publish a site into the folder OUT: the modern style with thumbnails and a page for each photo, every "
        "page and picture inside OUT, nothing written beside the images",
        R::Setting, SiteKeys, {}, true },
    CliOption { "originals", 0, "",
        "publish a copy of each image's file in the site (a hard link where the file system allows one)", R::Setting,
        OriginalsKeys, {} },
    CliOption { "sort", 0, "ORDER",
        "show the images by name, by date taken (oldest first) or newest first; a file time stands in for a "
        "missing date",
        R::Setting, SortKeys, SortChoices },
    CliOption { "captions", 0, "",
        "caption each image of a modern page with its title and description: from the text file beside it "
        "(NAME.txt), else from the photo's own metadata, else its name",
        R::Setting, CaptionKeys, {} },
    CliOption { "settings", 0, "FILE",
        "read the options from FILE instead of the user's settings file; a FILE that does not exist gives the "
        "defaults",
        R::SettingsFile, {}, {} },
    CliOption { "set", 0, "SECTION.KEY=VALUE",
        "take VALUE for KEY in SECTION as if the settings file held it (see --list-settings)", R::Set, {}, {} },
    CliOption { "print-settings", 0, "", "print the settings file these options make; write no gallery",
        R::PrintSettings, {}, {} },
    CliOption { "save-settings", 0, "OUT", "store these options into the settings file OUT; write no gallery",
        R::SaveSettings, {}, {} },
    CliOption {
        "list-settings", 0, "", "list every settings key with its kind, range and default", R::ListSettings, {}, {} },
    CliOption { "quiet", 'q', "", "print neither the pages written nor warnings", R::Quiet, {}, {} },
    CliOption { "help", 'h', "", "display this help and exit", R::Help, {}, {} },
    CliOption { "version", 0, "", "output version information and exit", R::Version, {}, {} },
};

} // namespace

std::span<const CliOption> cliOptions()
{
    return Options;
}

std::string cliOptionHelp(const CliOption& option)
{
    std::string help(option.Help);
    for (const CliOptionKey& key : option.Keys) {
        const StoredOption& stored = key.Option();
        // Adds the range only of a number that the user types: --per-page shows that of Amount,
        // not of the UseAmount it also sets. Options with choice words get none, since the stored
        // number never appears on the command line.
        if (key.Value == CliOptionKey::ArgumentValue && option.Choices.empty() && stored.Kind == OptionKind::Number)
            help += " (" + std::to_string(stored.Range.Min) + " to " + std::to_string(stored.Range.Max) + ")";
    }
    return help;
}

std::string cliOptionValue(const CliOption& option, const CliOptionKey& key, const std::string& argument)
{
    // An empty Value is the mark for "take the argument", so a key cannot be given a fixed empty
    // text.
    if (key.Value != CliOptionKey::ArgumentValue)
        return std::string(key.Value);
    // Free arguments pass through unchecked: "--columns abc" yields "abc" here, and judging it is
    // left to later steps.
    if (option.Choices.empty())
        return argument;
    // The whole word must match, case included: "--sort date" gives the number of SortByDate as
    // text, "--sort Date" is refused.
    for (const CliChoice& choice : option.Choices)
        if (choice.Word == argument)
            return std::to_string(choice.Value);
    // Lists the accepted words for the message, for --style "classic, modern".
    std::string words;
    for (const CliChoice& choice : option.Choices)
        words += (words.empty() ? "" : ", ") + std::string(choice.Word);
    throw UsageError("--" + std::string(option.Long) + " expects one of " + words + ", not \"" + argument + "\"");
}

} // namespace lumigal::cli
