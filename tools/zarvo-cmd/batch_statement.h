#pragma once
// One line of a batch script, after expansion, taken apart into the command
// it stands for. Only the commands build.bat uses are known; every other
// command of the Windows interpreter, and its pipes, redirections, blocks
// and chaining, are refused with a message.

#include <optional>
#include <string>
#include <vector>

namespace zarvo_cmd {

enum class StatementKind {
    Nothing,          // an empty line
    Echo,             // ECHO OFF, ECHO ON
    Set,              // SET name=value, SET "name=value"
    ChangeFolder,     // CD "path"
    RemoveFolder,     // RD /S /Q "path"
    MakeFolder,       // mkdir "path"
    IfNotEqualGoto,   // IF a NEQ b GOTO label
    Goto,             // GOTO label
    Exit,             // EXIT(n), EXIT n
    RunProgram,       // program "argument" ...
};

struct Statement {
    StatementKind kind = StatementKind::Nothing;
    bool echoOn = false;                 // Echo
    std::string name;                    // Set
    std::string value;                   // Set; empty removes the variable
    std::string path;                    // the three folder commands, '/' separators
    std::string left, right;             // IfNotEqualGoto
    std::string label;                   // IfNotEqualGoto, Goto; without the colon
    int exitCode = 0;                    // Exit
    std::vector<std::string> arguments;  // RunProgram: the program, then its arguments
};

// The label a raw script line declares (":name"), if it is a label line.
std::optional<std::string> LabelOf(const std::string& rawLine);

// Takes an expanded line apart. False with a message in error when the line
// uses anything zarvo-cmd does not support.
bool ParseStatement(const std::string& line, Statement& statement, std::string& error);

}  // namespace zarvo_cmd
