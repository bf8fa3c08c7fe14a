// SPDX-License-Identifier: MIT
#include "cli/Cli.h"

#include "BuildConfig.h"
#include "cli/CliArguments.h"
#include "cli/CliTexts.h"
#include "cli/ProgressLine.h"
#include "cli/SettingWarning.h"
#include "cli/ShownText.h"
#include "common/Error.h"
#include "common/PathRules.h"
#include "gallery/pictures/RunPictures.h"
#include "gallery/run/CreateGallery.h"
#include "settings/IniFile.h"
#include "settings/Settings.h"

#include <algorithm>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace lumigal::cli {

namespace {

// Turns one command line into an exit status. runCli parses the arguments, answers the help, list
// and version actions itself and hands the others to run, which lays the command-line overrides
// over the loaded settings and then prints them, saves them or passes them to writeGallery.
// Problems travel up as exceptions: a UsageError from parsing ends as status 64, a std::exception
// from the work after it as status 2. Results go to out, while warnings, errors and progress go to
// err, so out can be piped on its own.
constexpr const char* ProgramName = "lumigal-cli";

std::string shellWorkingDir()
{
    std::string real = paths::currentDirectory();
    const char* pwd = std::getenv("PWD");
    struct stat shown { };
    struct stat current { };
    // PWD is inherited text and may be missing, relative or out of date, so it counts only when it
    // has the same device and inode as ".". Because stat follows links, a PWD of /home/u/pics that
    // links to /data/pics matches and keeps its link name; otherwise the path from
    // currentDirectory() is returned.
    if (pwd && paths::isAbsolute(pwd) && ::stat(pwd, &shown) == 0 && ::stat(".", &current) == 0
        && shown.st_dev == current.st_dev && shown.st_ino == current.st_ino)
        return paths::makeAbsoluteNormal(pwd, "/");
    return real;
}

// A message box text on one line: its "\r" breaks the line in the box, a blank here.
std::string oneLine(std::string text)
{
    std::ranges::replace(text, '\r', ' ');
    return text;
}

// The callbacks capture progress and counted by reference, so they may run only while this call is
// active.
int writeGallery(
    const GalleryOptions& options, bool quiet, std::ostream& out, std::ostream& err, const CliEnvironment& env)
{
    ProgressLine progress(err, env.ProgressOnStderr && !quiet);
    bool counted = false;
    GalleryCallbacks callbacks;
    callbacks.CountKnown = [&](std::int64_t total) {
        if (!quiet)
            out << "Count: " << total << '\n' << std::flush;
        // Set in quiet mode too, as it records that the total was reported, not that it was
        // printed.
        counted = true;
    };
    callbacks.ThumbnailMade
        = [&](std::int64_t done, std::int64_t total) { progress.update(done, total, "Making thumbnails"); };
    callbacks.ImageWritten = [&](std::int64_t written, std::int64_t total) { progress.update(written, total); };
    callbacks.PageWritten = [&](const std::string& page) {
        // out and err may be the same terminal, so the progress line has to go before a page name
        // is printed.
        progress.clear();
        if (!quiet)
            out << shownText(page) << '\n' << std::flush;
    };
    const GalleryResult result = createGallery(options, callbacks);
    const GalleryOutcome outcome = result.Outcome;
    progress.clear();
    // Not a failure: their cells show the images themselves, or in a site, which links nothing
    // outside its folder, no picture.
    const bool site = result.Site;
    const char* const shownInstead
        = site ? "the site shows no picture of it" : "its cell shows the image without a thumbnail";
    if (!quiet)
        for (const std::string& image : result.Unreadable)
            err << ProgramName << ": warning: cannot read the image \"" << shownText(image) << "\"; " << shownInstead
                << '\n';
    if (!quiet)
        for (const OversizedImage& image : result.TooLarge)
            err << ProgramName << ": warning: " << shownText(oversizedImageText(image)) << ", so it was not read; "
                << shownInstead << '\n';
    if (!quiet)
        for (const std::string& image : result.LinkedOutside)
            err << ProgramName << ": warning: the image \"" << shownText(image)
                << "\" links outside the image directory, so it was not read; " << shownInstead << '\n';
    if (!quiet)
        for (const UnreadableFormat& format : result.UnreadableFormats)
            err << ProgramName << ": warning: " << unreadableFormatText(format, site) << '\n';
    // The cells of these images show the next caption there is.
    if (!quiet)
        for (const std::string& warning : result.CaptionWarnings)
            err << ProgramName << ": warning: " << shownText(warning) << '\n';
    // Keeps a "Count:" line in the output of a run that returned without ever reporting a total.
    if (!counted && !quiet)
        out << "Count: 0\n";
    // Unlike the warnings, this message appears even with quiet, alongside status 1.
    if (outcome == GalleryOutcome::NoImages) {
        err << ProgramName << ": " << oneLine(NoImagesText) << '\n';
        return ExitNoImages.Code;
    }
    return ExitPagesWritten.Code;
}

int run(const CliArguments& arguments, std::ostream& out, std::ostream& err, const CliEnvironment& env)
{
    const std::string settingsFile = arguments.SettingsFile.value_or(env.DefaultSettingsFile);
    IniFile ini = IniFile::load(settingsFile);
    for (const SettingOverride& setting : arguments.Overrides) {
        // Changes the loaded settings only in memory. A path is resolved against the working
        // directory, so "out" given in /home/u is stored as /home/u/out; an empty path stays empty
        // instead of being resolved.
        ini.write(setting.Section, setting.Key,
            setting.IsPath && !setting.Value.empty() ? paths::makeAbsoluteNormal(setting.Value, env.WorkingDir)
                                                     : setting.Value);
        // Only advice: the value has already been written and stays in force.
        if (const auto warning = settingWarning(setting); warning && !arguments.Quiet)
            err << ProgramName << ": warning: " << shownText(*warning) << '\n';
    }

    std::optional<std::string> imageDir;
    if (arguments.Directory) {
        imageDir = paths::makeAbsoluteNormal(*arguments.Directory, env.WorkingDir);
        // A nonzero result is an errno value. Checking here ends the run before any settings are
        // saved or pages made.
        if (const int error = directoryEntryError(*imageDir))
            throw IoError::fromErrno("enter the directory", *imageDir, error);
    }
    const StoredSettings settings = loadSettings(ini, env.WorkingDir, imageDir);

    switch (arguments.Action) {
    case CliAction::PrintSettings:
        out << settingsFileText(settings);
        return ExitPagesWritten.Code;
    case CliAction::SaveSettings:
        saveSettings(arguments.SaveTarget, settings);
        return ExitPagesWritten.Code;
    // Help, ListSettings and Version never get here, because runCli answers them first.
    default:
        return writeGallery(settings.Options, arguments.Quiet, out, err, env);
    }
}

} // namespace

CliEnvironment processEnvironment()
{
    return CliEnvironment { shellWorkingDir(), defaultSettingsPath(), ::isatty(STDERR_FILENO) == 1 };
}

int runCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, const CliEnvironment& env)
{
    CliArguments arguments;
    try {
        arguments = parseCliArguments(args);
    } catch (const UsageError& error) {
        err << ProgramName << ": " << shownText(error.what()) << "\nTry 'lumigal-cli --help' for more information.\n";
        return ExitUsage.Code;
    }

    int code = ExitPagesWritten.Code;
    try {
        if (arguments.Action == CliAction::Help)
            out << helpText();
        else if (arguments.Action == CliAction::ListSettings)
            out << settingsListText();
        else if (arguments.Action == CliAction::Version)
            out << ProgramName << ' ' << config::Version << '\n';
        else
            code = run(arguments, out, err, env);
    } catch (const std::exception& error) {
        err << ProgramName << ": " << shownText(error.what()) << '\n';
        return ExitError.Code;
    }
    // Buffered output may fail only when flushed, and an earlier failed write leaves the stream in
    // a failed state, so this one test catches both. It replaces whatever status the work
    // returned, even 1 for no images, with 2.
    if (!out.flush()) {
        err << ProgramName << ": cannot write the output\n";
        return ExitError.Code;
    }
    return code;
}

} // namespace lumigal::cli
