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
};

// What a command's operands are, for completion.
enum class OperandKind { None, Device, File, Setting, Shell };

struct CommandSpec {
    const char* name;
    const char* usage;
    const char* summary;  // one line
    const char* text;
    OperandKind operands;
    std::vector<OptionSpec> options;  // of this command only
};

const std::vector<CommandSpec>& Commands();
// The options every command takes.
const std::vector<OptionSpec>& CommonOptions();
// The options only the program itself takes (--version).
const std::vector<OptionSpec>& ProgramOptions();
const CommandSpec* FindCommandSpec(const std::string& name);
// The option of the table with that name, or nullptr.
const OptionSpec* FindOption(const std::string& name);
// The command's own options, then the common ones.
std::vector<OptionSpec> OptionsOf(const CommandSpec& command);
