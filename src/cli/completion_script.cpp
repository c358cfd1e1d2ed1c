#include "cli/completion_script.h"

#include <algorithm>
#include <functional>

#include "cli/command_table.h"

namespace {

std::string Joined(const std::vector<std::string>& words, const std::string& separator = " ") {
    std::string text;
    for (const std::string& word : words) text += (text.empty() ? "" : separator) + word;
    return text;
}

std::vector<std::string> Names(const std::vector<OptionSpec>& options, bool withValue) {
    std::vector<std::string> names;
    for (const OptionSpec& option : options)
        if ((option.value != nullptr) == withValue) names.push_back(option.name);
    return names;
}

std::vector<std::string> CommandNames() {
    std::vector<std::string> names;
    for (const CommandSpec& command : Commands()) names.push_back(command.name);
    return names;
}

// Every option a value follows, from the whole table.
std::vector<std::string> ValueOptions() {
    std::vector<std::string> names = Names(CommonOptions(), true);
    for (const CommandSpec& command : Commands())
        for (const std::string& name : Names(command.options, true))
            if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    return names;
}

// Text inside single quotes of any of the three shells.
std::string Quoted(const std::string& text, const std::string& quoteInside) {
    std::string quoted = "'";
    for (const char c : text) quoted += c == '\'' ? quoteInside : std::string(1, c);
    return quoted + "'";
}

std::string OperandWords(OperandKind kind) {
    if (kind == OperandKind::Setting) return "on off";
    if (kind == OperandKind::Shell) return "bash zsh fish";
    return {};
}

std::string Bash() {
    std::string script =
        "# bash completion for zarvo, made by 'zarvo completion bash'\n"
        "_zarvo() {\n"
        "    local cur=\"${COMP_WORDS[COMP_CWORD]}\" prev=\"${COMP_WORDS[COMP_CWORD-1]}\"\n"
        "    local command=\"\" i\n"
        "    for ((i = 1; i < COMP_CWORD; i++)); do\n"
        "        case \"${COMP_WORDS[i]}\" in\n"
        "            " + Joined(ValueOptions(), "|") + ") ((i++)) ;;\n"
        "            -*) ;;\n"
        "            *) command=\"${COMP_WORDS[i]}\"; break ;;\n"
        "        esac\n"
        "    done\n"
        "    case \"$prev\" in\n"
        "        --data-dir) COMPREPLY=($(compgen -d -- \"$cur\")); return ;;\n"
        "        --*) [[ \" " + Joined(ValueOptions()) + " \" == *\" $prev \"* ]] && return ;;\n"
        "    esac\n"
        "    local options words=\"\" files=false\n"
        "    case \"$command\" in\n"
        "        \"\") options=" + Quoted(Joined(Names(CommonOptions(), false)) + " " +
                                         Joined(Names(CommonOptions(), true)) + " --version", "'\\''") +
        "; words=" + Quoted(Joined(CommandNames()), "'\\''") + " ;;\n";
    for (const CommandSpec& command : Commands()) {
        const std::vector<OptionSpec> options = OptionsOf(command);
        script += "        " + std::string(command.name) + ") options=" +
                  Quoted(Joined(Names(options, false)) + " " + Joined(Names(options, true)), "'\\''");
        if (!OperandWords(command.operands).empty()) script += "; words=" + Quoted(OperandWords(command.operands), "");
        if (command.operands == OperandKind::File) script += "; files=true";
        script += " ;;\n";
    }
    script +=
        "        *) return ;;\n"
        "    esac\n"
        "    if [[ \"$cur\" == -* ]]; then\n"
        "        COMPREPLY=($(compgen -W \"$options\" -- \"$cur\"))\n"
        "    elif $files; then\n"
        "        compopt -o filenames 2>/dev/null\n"
        "        COMPREPLY=($(compgen -f -- \"$cur\"))\n"
        "    else\n"
        "        COMPREPLY=($(compgen -W \"$words\" -- \"$cur\"))\n"
        "    fi\n"
        "}\n"
        "complete -F _zarvo zarvo\n";
    return script;
}

// "--for[stop after that long]:SECONDS:" as zsh's _arguments takes it.
std::string ZshOption(const OptionSpec& option) {
    std::string help;
    for (const char c : std::string(option.help)) {
        if (c == '[' || c == ']' || c == ':' || c == '\\') help += '\\';
        help += c;
    }
    // "*": zsh offers the option again after it was given.
    std::string spec = (option.repeatable ? "*" : "") + std::string(option.name) + "[" + help + "]";
    if (option.value)
        spec += ":" + std::string(option.value) + ":" + (std::string(option.name) == "--data-dir" ? "_files -/" : "");
    return Quoted(spec, "'\\''");
}

std::string Zsh() {
    std::string script =
        "#compdef zarvo\n"
        "# zsh completion for zarvo, made by 'zarvo completion zsh'\n"
        "_zarvo() {\n"
        "    local -a commands\n"
        "    commands=(\n";
    for (const CommandSpec& command : Commands())
        script += "        " + Quoted(std::string(command.name) + ":" + command.summary, "'\\''") + "\n";
    script +=
        "    )\n"
        "    if (( CURRENT == 2 )); then\n"
        "        _describe -t commands 'zarvo command' commands\n"
        "        return\n"
        "    fi\n"
        "    local command=$words[2]\n"
        "    shift words\n"
        "    (( CURRENT-- ))\n"
        "    case $command in\n";
    for (const CommandSpec& command : Commands()) {
        script += "        " + std::string(command.name) + ")\n            _arguments";
        for (const OptionSpec& option : OptionsOf(command)) script += " \\\n                " + ZshOption(option);
        if (command.operands == OperandKind::File) script += " \\\n                '*:file:_files'";
        if (!OperandWords(command.operands).empty())
            script += " \\\n                '1:" + std::string(command.operands == OperandKind::Shell ? "shell" : "setting") +
                      ":(" + OperandWords(command.operands) + ")'";
        script += " ;;\n";
    }
    script +=
        "    esac\n"
        "}\n"
        "_zarvo \"$@\"\n";
    return script;
}

std::string FishOption(const OptionSpec& option, const std::string& condition) {
    std::string line = "complete -c zarvo" + condition + " -l " + std::string(option.name).substr(2);
    if (option.value) line += std::string(option.name) == "--data-dir" ? " -r -F" : " -x";
    return line + " -d " + Quoted(option.help, "\\'") + "\n";
}

std::string Fish() {
    std::string script =
        "# fish completion for zarvo, made by 'zarvo completion fish'\n"
        "complete -c zarvo -f\n";
    for (const CommandSpec& command : Commands())
        script += "complete -c zarvo -n __fish_use_subcommand -a " + std::string(command.name) + " -d " +
                  Quoted(command.summary, "\\'") + "\n";
    for (const auto* options : {&CommonOptions(), &ProgramOptions()})
        for (const OptionSpec& option : *options) script += FishOption(option, " -n __fish_use_subcommand");
    for (const CommandSpec& command : Commands()) {
        const std::string condition = " -n '__fish_seen_subcommand_from " + std::string(command.name) + "'";
        for (const OptionSpec& option : OptionsOf(command)) script += FishOption(option, condition);
        if (command.operands == OperandKind::File) script += "complete -c zarvo" + condition + " -F\n";
        if (!OperandWords(command.operands).empty())
            script += "complete -c zarvo" + condition + " -a " + Quoted(OperandWords(command.operands), "") + "\n";
    }
    return script;
}

}  // namespace

std::string CompletionScript(const std::string& shell) {
    const std::pair<const char*, std::function<std::string()>> shells[] = {{"bash", Bash}, {"zsh", Zsh}, {"fish", Fish}};
    for (const auto& [name, make] : shells)
        if (shell == name) return make();
    return {};
}
