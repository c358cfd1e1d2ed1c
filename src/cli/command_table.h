#pragma once
// Every command of zarvo and every option, with their help: the one table
// that --help, the option parser's suggestions and the shell completions
// are made from.

#include <string>
#include <vector>

struct OptionSpec {
    const char* name;   // "--for"
    const char* value;  // the value's name ("SECONDS"); nullptr for a flag
    const char* help;
    bool repeatable = false;  // may be given more than once, each time counting
    const char* needs = nullptr;     // means something only together with this option
    const char* excludes = nullptr;  // says the opposite of this option, or is ignored beside it
    bool stagesMany = false;  // stages the controllers of a fleet: nothing to do for one DEVICE alone
};

// Which of the options every command takes a command takes: a command that
// talks to no controller has no use for --adapter, a completion script for
// none but --help and --json (its errors as JSON).
enum class CommonOptionsTaken { All, AllButAdapter, JsonAndHelp };

// What a command's operands are, for completion.
enum class OperandKind { None, Device, File, Setting, Shell };

struct CommandSpec {
    const char* name;
    std::string usage;
    const char* summary;  // one line
    std::string text;
    OperandKind operands;
    std::vector<OptionSpec> options;  // of this command only
    CommonOptionsTaken common = CommonOptionsTaken::All;
};

const std::vector<CommandSpec>& Commands();
// The options every command takes (within what its CommonOptionsTaken says).
const std::vector<OptionSpec>& CommonOptions();
// The options only the program itself takes (--version).
const std::vector<OptionSpec>& ProgramOptions();
const CommandSpec* FindCommandSpec(const std::string& name);
// The option of the table with that name, or nullptr.
const OptionSpec* FindOption(const std::string& name);
// The command's own options, then the common ones it takes: every option it takes.
std::vector<OptionSpec> OptionsOf(const CommandSpec& command);
// Why the options given (their names, as the user gave them) do not fit the
// command: an option it does not take, a value given twice that it takes
// once, one that needs another, two that exclude each other, or one that
// stages a fleet when oneDevice says the command serves one DEVICE alone.
// Empty when they fit.
std::string OptionMisfit(const CommandSpec& command, const std::vector<std::string>& given, bool oneDevice);
