#include "batch_statement.h"

#include <climits>

#include "batch_text.h"

namespace zarvo_cmd {
namespace {

// Commands of the Windows interpreter that would otherwise be taken for
// program names and fail with a misleading "not recognized".
const char* const kUnsupportedCommands[] = {
    "ASSOC", "BREAK",  "CALL",  "CLS",   "COLOR",  "COPY",     "DATE",     "DEL",
    "DIR",   "ERASE",  "FOR",   "FTYPE", "MKLINK", "MOVE",     "PATH",     "PAUSE",
    "POPD",  "PROMPT", "PUSHD", "REM",   "REN",    "RENAME",   "SETLOCAL", "ENDLOCAL",
    "SHIFT", "START",  "TIME",  "TITLE", "TYPE",   "VER",      "VERIFY",   "VOL"};

// Every path of the script stays below the folder it starts from: the
// loader's values name whole folders, and its relative names start in the
// build folder. A ".." can only come from a name that holds a separator.
bool StaysInItsFolder(const std::string& path, std::string& error) {
    if (!ClimbsOut(path)) return true;
    error = "a path that climbs out of its folder with \"..\" is not supported: " + path;
    return false;
}

bool ParseSet(const std::string& rest, Statement& statement, std::string& error) {
    const std::string text = TrimLeadingBlanks(rest);
    if (text.empty()) {
        error = "SET without an assignment (listing variables) is not supported";
        return false;
    }
    if (text.front() == '/') {
        error = "SET /A and SET /P are not supported";
        return false;
    }
    std::string assignment = text;
    if (text.front() == '"') {
        const std::size_t last = text.rfind('"');
        if (last == 0 || !TrimBlanks(text.substr(last + 1)).empty()) {
            error = "SET \"name=value\" must end with its closing quote";
            return false;
        }
        assignment = text.substr(1, last - 1);
    }
    const std::size_t equals = assignment.find('=');
    if (equals == std::string::npos || equals == 0) {
        error = "SET needs name=value";
        return false;
    }
    statement.kind = StatementKind::Set;
    statement.name = assignment.substr(0, equals);
    statement.value = assignment.substr(equals + 1);
    return true;
}

bool ParseFolderCommand(const std::string& command, const std::string& rest, Statement& statement,
                        std::string& error) {
    std::vector<std::string> paths;
    bool recursive = false, quiet = false;
    std::size_t pos = 0;
    std::string argument;
    bool quoted = false;
    while (ReadArgument(rest, pos, argument, &quoted)) {
        // A quoted "/D" is a folder's name, as the interpreter reads it.
        const auto isSwitch = [&](const char* name) { return !quoted && EqualsIgnoringCase(argument, name); };
        if (command == "RD" && isSwitch("/S"))
            recursive = true;
        else if (command == "RD" && isSwitch("/Q"))
            quiet = true;
        else if (command == "CD" && isSwitch("/D"))
            continue;  // changes the drive too: POSIX has one tree
        else
            paths.push_back(argument);
    }
    if (command == "RD" && !(recursive && quiet)) {
        error = "RD is supported only as RD /S /Q \"folder\"";
        return false;
    }
    if (paths.size() != 1) {
        error = command + " takes exactly one folder";
        return false;
    }
    statement.kind = command == "CD" ? StatementKind::ChangeFolder
                   : command == "RD" ? StatementKind::RemoveFolder
                                     : StatementKind::MakeFolder;
    statement.path = ToForwardSlashes(paths.front());
    return StaysInItsFolder(statement.path, error);
}

// The label a GOTO names, with or without its colon; the interpreter refuses
// a GOTO that names none.
bool TakeLabel(const std::string& word, Statement& statement, std::string& error) {
    statement.label = word.front() == ':' ? word.substr(1) : word;
    if (statement.label.empty()) error = "No batch label specified to GOTO command.";
    return !statement.label.empty();
}

bool ParseIf(const std::string& rest, Statement& statement, std::string& error) {
    const std::vector<std::string> words = SplitAtBlanks(rest);
    if (words.size() != 5 || !EqualsIgnoringCase(words[1], "NEQ") || !EqualsIgnoringCase(words[3], "GOTO")) {
        error = "IF is supported only as IF <a> NEQ <b> GOTO <label>";
        return false;
    }
    statement.kind = StatementKind::IfNotEqualGoto;
    statement.left = words[0];
    statement.right = words[2];
    return TakeLabel(words[4], statement, error);
}

bool ParseGoto(const std::string& rest, Statement& statement, std::string& error) {
    const std::vector<std::string> words = SplitAtBlanks(rest);
    if (words.size() != 1) {
        error = "GOTO takes exactly one label";
        return false;
    }
    statement.kind = StatementKind::Goto;
    return TakeLabel(words[0], statement, error);
}

bool ParseExit(const std::string& rest, Statement& statement, std::string& error) {
    std::string code = TrimBlanks(rest);
    // EXIT /B n ends the script with n, as a script run by /c ends the interpreter.
    if (code.size() >= 2 && EqualsIgnoringCase(code.substr(0, 2), "/B") && (code.size() == 2 || IsBlank(code[2])))
        code = TrimBlanks(code.substr(2));
    else if (!code.empty() && code.front() == '(' && code.back() == ')')
        code = TrimBlanks(code.substr(1, code.size() - 2));
    long number = 0;
    if (!ParseInteger(code, number) || number < INT_MIN || number > INT_MAX) {
        error = "EXIT is supported only as EXIT(n), EXIT n or EXIT /B n with a number n, not: EXIT" + rest;
        return false;
    }
    statement.kind = StatementKind::Exit;
    statement.exitCode = static_cast<int>(number);
    return true;
}

}  // namespace

std::optional<std::string> LabelOf(const std::string& rawLine) {
    const std::string text = TrimLeadingBlanks(rawLine);
    if (text.empty() || text.front() != ':') return std::nullopt;
    std::size_t end = 1;
    while (end < text.size() && !IsBlank(text[end])) ++end;
    return text.substr(1, end - 1);
}

bool ParseStatement(const std::string& line, Statement& statement, std::string& error) {
    statement = Statement{};
    const std::string text = TrimLeadingBlanks(line);
    if (TrimBlanks(text).empty()) return true;

    const std::size_t special = FindSpecialCharacter(text);
    if (special != std::string::npos) {
        error = std::string("'") + text[special] + "' (pipes, redirection, chaining, escapes) is not supported in: " + text;
        return false;
    }
    if (text.front() == '(' || text.front() == ')' || text.front() == '@') {
        error = std::string("lines starting with '") + text.front() + "' are not supported: " + text;
        return false;
    }

    std::size_t wordEnd = 0;
    while (wordEnd < text.size() && !IsBlank(text[wordEnd]) && text[wordEnd] != '(' && text[wordEnd] != '"')
        ++wordEnd;
    const std::string word = ToUpper(text.substr(0, wordEnd));
    const std::string rest = text.substr(wordEnd);

    if (word == "ECHO") {
        const std::string state = ToUpper(TrimBlanks(rest));
        if (state != "ON" && state != "OFF") {
            error = "ECHO is supported only as ECHO OFF or ECHO ON";
            return false;
        }
        statement.kind = StatementKind::Echo;
        statement.echoOn = state == "ON";
        return true;
    }
    if (word == "SET") return ParseSet(rest, statement, error);
    if (word == "CD" || word == "CHDIR") return ParseFolderCommand("CD", rest, statement, error);
    if (word == "RD" || word == "RMDIR") return ParseFolderCommand("RD", rest, statement, error);
    if (word == "MD" || word == "MKDIR") return ParseFolderCommand("MKDIR", rest, statement, error);
    if (word == "IF") return ParseIf(rest, statement, error);
    if (word == "GOTO") return ParseGoto(rest, statement, error);
    if (word == "EXIT") return ParseExit(rest, statement, error);
    for (const char* unsupported : kUnsupportedCommands) {
        if (word == unsupported) {
            error = word + " is not supported by zarvo-cmd";
            return false;
        }
    }

    statement.kind = StatementKind::RunProgram;
    statement.arguments = SplitArguments(ToForwardSlashes(text));
    if (statement.arguments.empty() || statement.arguments.front().empty()) {
        error = "no program name in: " + text;
        return false;
    }
    for (const std::string& argument : statement.arguments)
        if (!StaysInItsFolder(argument, error)) return false;
    return true;
}

}  // namespace zarvo_cmd
