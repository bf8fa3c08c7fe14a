#include "cli/CliArguments.h"

#include "settings/Settings.h"

#include <string_view>

namespace lumigal::cli {

namespace {

SettingOverride parseOverride(const std::string& text)
{
    const auto equals = text.find('=');
    const auto dot = text.find('.');
    if (equals == std::string::npos || dot == std::string::npos || dot > equals || dot == 0 || dot + 1 == equals)
        throw UsageError("--set expects SECTION.KEY=VALUE, not \"" + text + "\"");
    SettingOverride setting { text.substr(0, dot), text.substr(dot + 1, equals - dot - 1), text.substr(equals + 1) };
    if (!isKnownSettingsKey(setting.Section, setting.Key))
        throw UsageError("--set: there is no setting \"" + setting.Section + "." + setting.Key + "\"");
    return setting;
}

void setAction(CliArguments& parsed, CliAction action)
{
    if (parsed.Action != CliAction::Run)
        throw UsageError("--print-settings and --save-settings exclude each other");
    parsed.Action = action;
}

} // namespace

CliArguments parseCliArguments(const std::vector<std::string>& args)
{
    CliArguments parsed;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            if (parsed.Directory)
                throw UsageError("only one DIRECTORY may be given");
            parsed.Directory = arg;
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        if (arg == "--help" || arg == "-h") {
            parsed.Action = CliAction::Help;
            return parsed;
        }
        if (arg == "--version") {
            parsed.Action = CliAction::Version;
            return parsed;
        }

        const auto equals = arg.find('=');
        const std::string name = arg.substr(0, equals);
        const auto value = [&]() -> std::string {
            if (equals != std::string::npos)
                return arg.substr(equals + 1);
            if (i + 1 >= args.size())
                throw UsageError(name + " needs a value");
            return args[++i];
        };
        if (name == "--settings") {
            if (parsed.SettingsFile)
                throw UsageError("--settings may be given only once");
            parsed.SettingsFile = value();
        } else if (name == "--set") {
            parsed.Overrides.push_back(parseOverride(value()));
        } else if (name == "--save-settings") {
            setAction(parsed, CliAction::SaveSettings);
            parsed.SaveTarget = value();
        } else if (name == "--print-settings") {
            if (equals != std::string::npos)
                throw UsageError("--print-settings takes no value");
            setAction(parsed, CliAction::PrintSettings);
        } else {
            throw UsageError("unknown option \"" + arg + "\"");
        }
    }
    if (parsed.Directory && parsed.Action != CliAction::Run)
        throw UsageError(
            "DIRECTORY cannot be given with --print-settings or --save-settings; use --set Main.LastDir=DIR");
    if (parsed.Action == CliAction::SaveSettings && parsed.SaveTarget.empty())
        throw UsageError("--save-settings needs a file name");
    return parsed;
}

} // namespace lumigal::cli
