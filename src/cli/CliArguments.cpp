// SPDX-License-Identifier: MIT
#include "cli/CliArguments.h"

#include "cli/CliOptions.h"
#include "cli/OptionSuggestion.h"
#include "settings/Settings.h"

#include <getopt.h>

#include <algorithm>

namespace lumigal::cli {

namespace {

// Turns the argument strings of a run into a CliArguments, or throws UsageError at the first thing
// wrong. The option table becomes the short-option string and long-option array that getopt_long
// reads; each result is mapped back to its table entry, whose role decides what changes in the
// parsed arguments. The DIRECTORY operand and the rules that span several options are checked
// after the loop, so --help and --version return before them. getopt keeps its state in
// process-wide variables, so two parses must not overlap.
SettingOverride parseOverride(const std::string& text)
{
    const auto equals = text.find('=');
    const auto dot = text.find('.');
    // The first '=' ends the name, so the value may hold further '=' and dots:
    // "Main.LastDir=a.b=c" has its dot at 4 and its '=' at 12 and gives Main, LastDir and "a.b=c".
    // A dot found only in the value, an empty section and an empty key are refused; an empty value
    // passes.
    if (equals == std::string::npos || dot == std::string::npos || dot > equals || dot == 0 || dot + 1 == equals)
        throw UsageError("--set expects SECTION.KEY=VALUE, not \"" + text + "\"");
    SettingOverride setting { text.substr(0, dot), text.substr(dot + 1, equals - dot - 1), text.substr(equals + 1) };
    if (!isKnownSettingsKey(setting.Section, setting.Key))
        throw UsageError("--set: there is no setting \"" + setting.Section + "." + setting.Key + "\"");
    return setting;
}

void setAction(CliArguments& parsed, CliAction action)
{
    // Run doubles as "nothing chosen yet", so a second action throws even when it repeats the
    // first.
    if (parsed.Action != CliAction::Run)
        throw UsageError("--print-settings, --save-settings and --list-settings exclude each other");
    parsed.Action = action;
}

// getopt_long keeps its state in globals; this gathers what one parse needs and resets them.
class OptionParser {
public:
    explicit OptionParser(std::span<const CliOption> options)
        : m_options(options)
    {
        m_shortOptions = ":"; // ':' first: a missing value is told apart from an unknown option
        for (std::size_t i = 0; i < options.size(); ++i) {
            const CliOption& option = options[i];
            m_names.emplace_back(option.Long);
            // Ids start above every char value, so a long option's result cannot be mistaken for a
            // short one, and the index can be taken back out: entry 3 returns 259.
            const int id = static_cast<int>(FirstLongId + i);
            m_long.push_back({ nullptr, option.Argument.empty() ? no_argument : required_argument, nullptr, id });
            if (option.Short) {
                m_shortOptions += option.Short;
                if (!option.Argument.empty())
                    m_shortOptions += ':';
            }
        }
        // Name pointers are taken only once m_names has stopped growing, since a reallocation
        // could leave earlier ones dangling.
        for (std::size_t i = 0; i < m_long.size(); ++i)
            m_long[i].name = m_names[i].c_str();
        // getopt_long finds the end of the array by this all-zero entry.
        m_long.push_back({ nullptr, 0, nullptr, 0 });
    }

    // The option with this getopt result, or null.
    const CliOption* find(int result) const
    {
        if (result >= FirstLongId && result < FirstLongId + static_cast<int>(m_options.size()))
            return &m_options[static_cast<std::size_t>(result - FirstLongId)];
        const auto found = std::ranges::find(m_options, result, [](const CliOption& o) { return int(o.Short); });
        // Options without a short letter have Short 0, so a result of 0 would match the first of
        // them and is turned away.
        return found == m_options.end() || result == 0 ? nullptr : &*found;
    }

    // Names the offending argument of a '?' or ':' result.
    std::string offending(const std::vector<char*>& argv) const
    {
        // For a bad short option optopt holds its letter, which names it even inside a bundle,
        // where argv would give the whole bundle.
        if (optopt > 0 && optopt < FirstLongId)
            return std::string("-") + static_cast<char>(optopt);
        if (const CliOption* option = find(optopt))
            return "--" + std::string(option->Long);
        // An unknown or ambiguous long option leaves optopt 0, and optind already stands one past
        // it.
        const std::size_t index = static_cast<std::size_t>(optind) - 1;
        return index < argv.size() && argv[index] ? argv[index] : std::string();
    }

    bool ambiguous(const std::string& arg) const
    {
        // "--col=3" has its '=' at 5, so 3 letters are kept; without '=' the count stays huge and
        // substr stops at the end.
        const std::string name = arg.substr(2, arg.find('=') - 2);
        return std::ranges::count_if(m_names, [&](const std::string& n) { return n.starts_with(name); }) > 1;
    }

    // " did you mean '--NAME'?" for the long option nearest to an unknown one, or nothing.
    std::string suggestion(const std::string& arg) const
    {
        if (!arg.starts_with("--"))
            return {};
        const std::string name = nearestName(arg.substr(2, arg.find('=') - 2), m_names);
        return name.empty() ? std::string() : "; did you mean '--" + name + "'?";
    }

    const char* shortOptions() const { return m_shortOptions.c_str(); }
    const option* longOptions() const { return m_long.data(); }

private:
    static constexpr int FirstLongId = 256;
    std::span<const CliOption> m_options;
    std::vector<std::string> m_names;
    std::vector<option> m_long;
    std::string m_shortOptions;
};

// Takes one recognised option; false when parsing ends here (--help, --version).
bool takeOption(CliArguments& parsed, const CliOption& option, const std::string& value)
{
    switch (option.Role) {
    case CliOptionRole::Setting:
        // One option may fill several keys, each adding its own override; a key with a fixed text
        // is not marked as a path even when the option's argument is one.
        for (const CliOptionKey& key : option.Keys) {
            const StoredOption& stored = key.Option();
            parsed.Overrides.push_back({ std::string(stored.Section), std::string(stored.Key),
                cliOptionValue(option, key, value), option.PathArgument && key.Value == CliOptionKey::ArgumentValue });
        }
        break;
    case CliOptionRole::SettingsFile:
        if (parsed.SettingsFile)
            throw UsageError("--settings may be given only once");
        parsed.SettingsFile = value;
        break;
    case CliOptionRole::Set:
        parsed.Overrides.push_back(parseOverride(value));
        break;
    case CliOptionRole::PrintSettings:
        setAction(parsed, CliAction::PrintSettings);
        break;
    case CliOptionRole::SaveSettings:
        setAction(parsed, CliAction::SaveSettings);
        parsed.SaveTarget = value;
        break;
    case CliOptionRole::ListSettings:
        setAction(parsed, CliAction::ListSettings);
        break;
    case CliOptionRole::Quiet:
        parsed.Quiet = true;
        break;
    case CliOptionRole::Help:
        // Set directly instead of through setAction, so that it replaces an earlier action without
        // a conflict.
        parsed.Action = CliAction::Help;
        return false;
    case CliOptionRole::Version:
        parsed.Action = CliAction::Version;
        return false;
    }
    return true;
}

} // namespace

CliArguments parseCliArguments(const std::vector<std::string>& args)
{
    const OptionParser parser(cliOptions());

    std::vector<std::string> argvStore;
    argvStore.reserve(args.size() + 1);
    argvStore.emplace_back("lumigal-cli");
    argvStore.insert(argvStore.end(), args.begin(), args.end());
    std::vector<char*> argv;
    argv.reserve(argvStore.size() + 1);
    // The pointers lead into argvStore, so its strings must stay put from here on; getopt reorders
    // only the pointers.
    for (std::string& arg : argvStore)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    const int argc = static_cast<int>(argvStore.size());

    CliArguments parsed;
    optind = 0; // 0 also resets the state glibc keeps between calls
    // Keeps getopt from printing its own messages; errors leave only as UsageError.
    opterr = 0;
    for (;;) {
        // NOLINTNEXTLINE(concurrency-mt-unsafe): the command line is read once, before any thread starts.
        const int result = ::getopt_long(argc, argv.data(), parser.shortOptions(), parser.longOptions(), nullptr);
        if (result == -1)
            break;
        if (result == ':')
            throw UsageError(parser.offending(argv) + " needs a value");
        const CliOption* option = result == '?' ? nullptr : parser.find(result);
        if (!option) {
            const std::string arg = parser.offending(argv);
            if (arg.starts_with("--") && parser.ambiguous(arg))
                throw UsageError("option \"" + arg + "\" is ambiguous");
            // A known option without an argument ends up here by being given one, as in
            // "--help=x"; optopt then holds its id.
            if (const CliOption* known = parser.find(optopt); known && known->Argument.empty())
                throw UsageError("--" + std::string(known->Long) + " takes no value");
            throw UsageError("unknown option \"" + arg + "\"" + parser.suggestion(arg));
        }
        if (!takeOption(parsed, *option, optarg ? std::string(optarg) : std::string()))
            return parsed;
    }
    for (int i = optind; i < argc; ++i) {
        if (parsed.Directory)
            throw UsageError("only one DIRECTORY may be given");
        parsed.Directory = argv[static_cast<std::size_t>(i)]; // in the order getopt left them
    }
    // An empty name would quietly mean the current folder, which a script's unset variable
    // ("$PICS") should never turn into.
    if (parsed.Directory && parsed.Directory->empty())
        throw UsageError("DIRECTORY is empty; give \".\" for the current folder");
    if (parsed.Directory && parsed.Action != CliAction::Run)
        throw UsageError("DIRECTORY cannot be given with --print-settings, --save-settings or --list-settings; "
                         "use --set Main.LastDir=DIR");
    // Catches "--save-settings=", which getopt accepts as a value of no characters.
    if (parsed.Action == CliAction::SaveSettings && parsed.SaveTarget.empty())
        throw UsageError("--save-settings needs a file name");
    return parsed;
}

} // namespace lumigal::cli
