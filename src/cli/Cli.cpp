#include "cli/Cli.h"

#include "BuildConfig.h"
#include "cli/CliArguments.h"
#include "cli/ProgressLine.h"
#include "common/Error.h"
#include "common/PathRules.h"
#include "gallery/CreateGallery.h"
#include "settings/IniFile.h"
#include "settings/Settings.h"

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace lumigal::cli {

namespace {

constexpr const char* ProgramName = "lumigal-cli";

std::string shellWorkingDir()
{
    const std::string real = paths::currentDirectory();
    const char* pwd = std::getenv("PWD");
    struct stat shown { };
    struct stat current { };
    if (pwd && paths::isAbsolute(pwd) && ::stat(pwd, &shown) == 0 && ::stat(".", &current) == 0
        && shown.st_dev == current.st_dev && shown.st_ino == current.st_ino)
        return paths::makeAbsoluteNormal(pwd, "/");
    return real;
}

// The "\r" of a message box text is a line break.
std::string messageLines(std::string text)
{
    for (char& c : text)
        if (c == '\r')
            c = '\n';
    return text;
}

int writeGallery(const GalleryOptions& options, std::ostream& out, std::ostream& err, const CliEnvironment& env)
{
    ProgressLine progress(err, env.ProgressOnStderr);
    bool counted = false;
    GalleryCallbacks callbacks;
    callbacks.CountKnown = [&](std::int64_t total) {
        out << "Count: " << total << '\n' << std::flush;
        counted = true;
    };
    callbacks.ThumbnailMade
        = [&](std::int64_t done, std::int64_t total) { progress.update(done, total, "Making thumbnails"); };
    callbacks.ImageWritten = [&](std::int64_t written, std::int64_t total) { progress.update(written, total); };
    callbacks.PageWritten = [&](const std::string& page) {
        progress.clear();
        out << page << '\n' << std::flush;
    };
    const GalleryResult result = createGallery(options, callbacks);
    const GalleryOutcome outcome = result.Outcome;
    progress.clear();
    // Not a failure: their cells show the images themselves.
    for (const std::string& image : result.Unreadable)
        err << ProgramName << ": warning: cannot read the image \"" << image
            << "\"; its cell shows the image without a thumbnail\n";
    if (!counted)
        out << "Count: 0\n";
    if (outcome == GalleryOutcome::NoImages) {
        err << messageLines(NoImagesText) << '\n';
        return ExitNoImages;
    }
    return ExitPagesWritten;
}

int run(const CliArguments& arguments, std::ostream& out, std::ostream& err, const CliEnvironment& env)
{
    const std::string settingsFile = arguments.SettingsFile.value_or(env.DefaultSettingsFile);
    IniFile ini = IniFile::load(settingsFile);
    for (const SettingOverride& setting : arguments.Overrides)
        ini.write(setting.Section, setting.Key, setting.Value);

    std::optional<std::string> imageDir;
    if (arguments.Directory) {
        imageDir = paths::makeAbsoluteNormal(*arguments.Directory, env.WorkingDir);
        if (const int error = directoryEntryError(*imageDir))
            throw IoError::fromErrno("enter the directory", *imageDir, error);
    }
    const StoredSettings settings = loadSettings(ini, env.WorkingDir, imageDir);

    switch (arguments.Action) {
    case CliAction::PrintSettings:
        out << settingsFileText(settings);
        return ExitPagesWritten;
    case CliAction::SaveSettings:
        saveSettings(arguments.SaveTarget, settings);
        return ExitPagesWritten;
    default:
        return writeGallery(settings.Options, out, err, env);
    }
}

} // namespace

CliEnvironment processEnvironment()
{
    return CliEnvironment { shellWorkingDir(), defaultSettingsPath(), ::isatty(STDERR_FILENO) == 1 };
}

std::string helpText(const CliEnvironment& env)
{
    return std::string("Usage: lumigal-cli [--settings FILE] [--set SECTION.KEY=VALUE]... [DIRECTORY]\n"
                       "       lumigal-cli [--settings FILE] [--set SECTION.KEY=VALUE]... --print-settings\n"
                       "       lumigal-cli [--settings FILE] [--set SECTION.KEY=VALUE]... --save-settings OUT\n"
                       "       lumigal-cli --help | --version\n"
                       "\n"
                       "Writes the HTML gallery of the images in DIRECTORY (default: the image directory of\n"
                       "the settings) as \"Create file\" in the Lumigal window does, with the window's options.\n"
                       "Prints \"Count: N\", the number of images found, then the name of each page written.\n"
                       "\n"
                       "Options:\n"
                       "  --settings FILE       read the options from FILE (default: ")
        + env.DefaultSettingsFile
        + ");\n"
          "                        a FILE that does not exist gives the defaults\n"
          "  --set SECTION.KEY=VALUE\n"
          "                        take VALUE for KEY in SECTION as if the settings file held it,\n"
          "                        e.g. --set Misc.Column=4 --set Misc.IncludeSubDirs=1\n"
          "  --print-settings      print the settings file these options make; write no gallery\n"
          "  --save-settings OUT   store these options into the settings file OUT; write no gallery\n"
          "  -h, --help            show this help\n"
          "  --version             show the version\n"
          "\n"
          "The user's settings file is only read, never written.\n"
          "\n"
          "Exit status: 0 pages written (or settings printed or saved), 1 no images found,\n"
          "2 error, 64 bad usage.\n";
}

int runCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, const CliEnvironment& env)
{
    CliArguments arguments;
    try {
        arguments = parseCliArguments(args);
    } catch (const UsageError& error) {
        err << ProgramName << ": " << error.what() << "\nTry 'lumigal-cli --help' for more information.\n";
        return ExitUsage;
    }

    int code = ExitPagesWritten;
    try {
        if (arguments.Action == CliAction::Help)
            out << helpText(env);
        else if (arguments.Action == CliAction::Version)
            out << ProgramName << ' ' << config::Version << '\n';
        else
            code = run(arguments, out, err, env);
    } catch (const std::exception& error) {
        err << ProgramName << ": " << error.what() << '\n';
        return ExitError;
    }
    if (!out.flush()) {
        err << ProgramName << ": cannot write the output\n";
        return ExitError;
    }
    return code;
}

} // namespace lumigal::cli
