#include "cli/cli_options.h"

#include <cmath>
#include <cstdlib>

#include "cli/command_table.h"
#include "cli/did_you_mean.h"
#include "cli/device_operands.h"
#include "cli/device_target.h"
#include "platform/ipv4_text.h"

namespace {

bool ParseSeconds(const std::string& text, double& seconds) {
    char* end = nullptr;
    seconds = std::strtod(text.c_str(), &end);
    return !text.empty() && *end == '\0' && std::isfinite(seconds) && seconds >= 0;
}

bool ParseAttempts(const std::string& text, int& attempts) {
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    attempts = static_cast<int>(value);
    return !text.empty() && *end == '\0' && value >= 1 && value <= MaxDownloadAttempts;
}

// Takes the option when it is one of test's expectations; error is set when its value is bad.
bool TakeExpectation(const std::string& name, const std::string& value, MacroExpectations& expectations,
                     std::string& error) {
    const std::pair<const char*, std::vector<std::string> MacroExpectations::*> texts[] = {
        {"--expect-text", &MacroExpectations::texts}, {"--fail-text", &MacroExpectations::failTexts}};
    for (const auto& [option, member] : texts)
        if (name == option) {
            if (value.empty()) error = name + ": the text is empty";
            (expectations.*member).push_back(value);
            return true;
        }
    const std::pair<const char*, ValueKind> values[] = {{"--expect-register", ValueKind::Register},
                                                        {"--expect-float", ValueKind::Float}};
    for (const auto& [option, kind] : values)
        if (name == option) {
            const std::optional<ValueExpectation> expectation = ParseValueExpectation(value, kind, error);
            if (!expectation) error = name + ": " + error;
            else (kind == ValueKind::Register ? expectations.registers : expectations.floats).push_back(*expectation);
            return true;
        }
    return false;
}

bool TakesValue(const std::string& name) {
    const OptionSpec* option = FindOption(name);
    return option && option->value;
}

// A count of controllers, from 1 up.
bool ParseCount(const std::string& text, std::size_t& count) {
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    count = static_cast<std::size_t>(value);
    return !text.empty() && *end == '\0' && value >= 1 && value <= MaxFleetCount;
}

// Options that take a value, given as "--name value" or "--name=value".
bool TakeValueOption(const std::string& name, const std::string& value, CliOptions& options, std::string& error) {
    if (name == "--adapter") {
        if (!IsDottedAddress(value) || platform::ParseIpv4(value) == 0) {
            error = "--adapter: not an IPv4 address: " + value;
            return false;
        }
        options.adapter = value;
        return true;
    }
    const std::pair<const char*, std::string CliOptions::*> texts[] = {
        {"--data-dir", &CliOptions::dataDir},
        {"--include", &CliOptions::includeDir}, {"--like", &CliOptions::like},
        {"--devices-from", &CliOptions::devicesFrom},
        {"--report", &CliOptions::reportFile},
    };
    for (const auto& [option, member] : texts)
        if (name == option) {
            options.*member = value;
            return true;
        }
    if (name == "--attempts") {
        int attempts = 0;
        if (!ParseAttempts(value, attempts)) {
            error = "--attempts: not a number from 1 to " + std::to_string(MaxDownloadAttempts) + ": " + value;
            return false;
        }
        options.attempts = attempts;
        return true;
    }
    const std::pair<const char*, bool (*)(const std::string&, FleetChoice&, std::string&)> choosing[] = {
        {"--subnet", TakeSubnet}, {"--hardware", TakeHardware}, {"--exclude", TakeExcluded}};
    for (const auto& [option, take] : choosing)
        if (name == option) return take(value, options.choice, error);
    const std::pair<const char*, std::optional<std::size_t> CliOptions::*> counts[] = {
        {"--jobs", &CliOptions::jobs}, {"--canary", &CliOptions::canary}, {"--max-failures", &CliOptions::maxFailures}};
    for (const auto& [option, member] : counts)
        if (name == option) {
            std::size_t count = 0;
            if (!ParseCount(value, count)) {
                error = name + ": not a number of controllers from 1 up: " + value;
                return false;
            }
            options.*member = count;
            return true;
        }
    if (name == "--expect") {
        std::size_t count = 0;
        if (!ParseCount(value, count)) {
            error = "--expect: not a number of controllers: " + value;
            return false;
        }
        options.expected = static_cast<int>(count);
        return true;
    }
    if (TakeExpectation(name, value, options.expectations, error)) return error.empty();
    double seconds = 0;
    if (!ParseSeconds(value, seconds)) {
        error = name + ": not a number of seconds: " + value;
        return false;
    }
    (name == "--timeout" ? options.timeout : options.seconds) = seconds;
    return true;
}

bool TakeFlag(const std::string& name, CliOptions& options) {
    const std::pair<const char*, bool CliOptions::*> flags[] = {
        {"--json", &CliOptions::json},   {"--force", &CliOptions::force},     {"--watch", &CliOptions::watch},
        {"--values", &CliOptions::values}, {"--all", &CliOptions::all},       {"--help", &CliOptions::help},
        {"-h", &CliOptions::help},       {"--version", &CliOptions::version}, {"--quiet", &CliOptions::quiet},
        {"--verbose", &CliOptions::verbose}, {"--time", &CliOptions::time}, {"--csv", &CliOptions::csv},
        {"--run", &CliOptions::run},     {"--raw", &CliOptions::raw},         {"--checksum", &CliOptions::checksum},
    };
    for (const auto& [flag, member] : flags)
        if (name == flag) {
            options.*member = true;
            return true;
        }
    return false;
}

std::string UnknownOption(const std::string& argument, const std::string& name, const std::string& command) {
    std::vector<std::string> names;
    const CommandSpec* spec = FindCommandSpec(command);
    for (const OptionSpec& option : spec ? OptionsOf(*spec) : std::vector<OptionSpec>(CommonOptions()))
        names.push_back(option.name);
    if (!spec)
        for (const CommandSpec& each : Commands())
            for (const OptionSpec& option : each.options) names.push_back(option.name);
    return "unknown option: " + argument + DidYouMean(name, names);
}

// The options of the table that were given, to be held against the command's.
void NoteGiven(const std::string& name, std::vector<std::string>& given) {
    const std::string tableName = name == "-h" ? "--help" : name;
    if (FindOption(tableName)) given.push_back(tableName);
}

}  // namespace

bool ParseCommandLine(const std::vector<std::string>& arguments, CliOptions& options, std::string& error) {
    std::vector<std::string> given;
    bool operandsOnly = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        const bool isOption = !operandsOnly && argument.size() > 1 && argument[0] == '-';
        if (!isOption) {
            if (options.command.empty())
                options.command = argument;
            else
                options.operands.push_back(argument);
            continue;
        }
        if (argument == "--") {
            operandsOnly = true;
            continue;
        }
        const std::size_t equals = argument.find('=');
        const std::string name = argument.substr(0, equals);
        NoteGiven(name, given);
        if (TakesValue(name)) {
            if (equals != std::string::npos) {
                if (!TakeValueOption(name, argument.substr(equals + 1), options, error)) return false;
            } else if (i + 1 < arguments.size()) {
                if (!TakeValueOption(name, arguments[++i], options, error)) return false;
            } else {
                error = name + " needs a value";
                return false;
            }
            continue;
        }
        if (equals == std::string::npos && TakeFlag(name, options)) continue;
        // A flag given a value is told so, not taken for a mistyped option.
        error = equals != std::string::npos && TakeFlag(name, options) ? name + " takes no value: " + argument
                                                                        : UnknownOption(argument, name, options.command);
        return false;
    }
    // An option the command has no use for is refused, not ignored; help is shown whatever else was given.
    const CommandSpec* command = FindCommandSpec(options.command);
    // A command's DEVICEs follow its FILE or its setting, if it has one.
    const std::size_t firstDevice = command && command->operands != OperandKind::Device ? 1 : 0;
    if (command && !options.help) error = OptionMisfit(*command, given, NamesOneDevice(options, firstDevice));
    return error.empty();
}
