#include "batch_interpreter.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "batch_expansion.h"
#include "batch_text.h"
#include "program_runner.h"

namespace zarvo_cmd {
namespace {

namespace fs = std::filesystem;

// A program that was found but could not be started, as POSIX shells report it.
constexpr int kNotStarted = 126;

void Say(const std::string& message) {
    std::fprintf(stderr, "%s\n", message.c_str());
}

// IF compares numbers as numbers and anything else as text.
bool Differ(const std::string& left, const std::string& right) {
    long leftNumber = 0, rightNumber = 0;
    if (ParseInteger(left, leftNumber) && ParseInteger(right, rightNumber)) return leftNumber != rightNumber;
    return left != right;
}

}  // namespace

std::string NotRecognisedMessage(const std::string& name) {
    return "'" + name + "' is not recognized as an internal or external command,\noperable program or batch file.";
}

BatchInterpreter::BatchInterpreter(BatchVariables variables) : variables_(std::move(variables)) {}

std::string BatchInterpreter::ValueOf(const std::string& name) const {
    if (const auto value = variables_.Get(name)) return *value;
    if (EqualsIgnoringCase(name, "ERRORLEVEL")) return std::to_string(errorLevel_);
    return "";
}

int BatchInterpreter::Run(const BatchScript& script) {
    const VariableLookup lookup = [this](const std::string& name) { return ValueOf(name); };
    std::size_t next = 0;
    while (next < script.lines.size()) {
        const std::size_t index = next++;
        const std::string& line = script.lines[index];
        if (LabelOf(line)) continue;

        std::string expanded, error;
        Statement statement;
        if (!ExpandVariables(line, lookup, expanded, error) || !ParseStatement(expanded, statement, error)) {
            Say("zarvo-cmd: " + script.name + " line " + std::to_string(index + 1) + ": " + error);
            return kRefusedExitCode;
        }
        if (statement.kind == StatementKind::Nothing) continue;
        if (echoOn_) EchoCommand(expanded);

        switch (statement.kind) {
            case StatementKind::Nothing:
                break;
            case StatementKind::Echo:
                echoOn_ = statement.echoOn;
                break;
            case StatementKind::Set:
                variables_.Set(statement.name, statement.value);
                break;
            case StatementKind::ChangeFolder:
                ChangeFolder(statement.path);
                break;
            case StatementKind::RemoveFolder:
                RemoveFolder(statement.path);
                break;
            case StatementKind::MakeFolder:
                MakeFolder(statement.path);
                break;
            case StatementKind::IfNotEqualGoto:
                if (!Differ(statement.left, statement.right)) break;
                [[fallthrough]];
            case StatementKind::Goto: {
                const auto target = FindLabel(script, statement.label, index + 1);
                if (!target) {
                    Say("The system cannot find the batch label specified - " + statement.label);
                    return 1;
                }
                next = *target + 1;
                break;
            }
            case StatementKind::Exit:
                return statement.exitCode;
            case StatementKind::RunProgram:
                RunProgram(statement);
                break;
        }
    }
    return errorLevel_;
}

void BatchInterpreter::EchoCommand(const std::string& line) const {
    std::error_code ignored;
    std::printf("\n%s>%s\n", fs::current_path(ignored).c_str(), TrimLeadingBlanks(line).c_str());
}

// The folder commands answer failures with the Windows interpreter's words;
// like it, a successful one leaves the error level as it was.
void BatchInterpreter::ChangeFolder(const std::string& path) {
    if (chdir(path.c_str()) != 0) {
        Say("The system cannot find the path specified.");
        errorLevel_ = 1;
    }
}

void BatchInterpreter::RemoveFolder(const std::string& path) {
    std::error_code error;
    const fs::file_status status = fs::symlink_status(path, error);
    if (!fs::exists(status)) {
        Say("The system cannot find the file specified.");
    } else if (!fs::is_directory(status)) {
        Say("The directory name is invalid.");
    } else {
        fs::remove_all(path, error);
        if (error) Say(path + ": " + error.message());
    }
}

void BatchInterpreter::MakeFolder(const std::string& path) {
    std::error_code error;
    if (fs::exists(fs::symlink_status(path, error))) {
        Say("A subdirectory or file " + path + " already exists.");
        errorLevel_ = 1;
    } else if (!fs::create_directories(path, error)) {
        Say(path + ": " + error.message());
        errorLevel_ = 1;
    }
}

void BatchInterpreter::RunProgram(const Statement& statement) {
    const std::string& name = statement.arguments.front();
    const std::string file = FindProgram(name, variables_.SearchPath());
    if (file.empty()) {
        Say(NotRecognisedMessage(name));
        errorLevel_ = kNotRecognisedErrorLevel;
        return;
    }
    const ProgramOutcome outcome = zarvo_cmd::RunProgram(file, statement.arguments, variables_.ToEnvironment());
    if (!outcome.started) {
        Say("'" + name + "' could not be started: " + std::strerror(outcome.startError));
        errorLevel_ = kNotStarted;
        return;
    }
    if (outcome.signal != 0) Say("'" + name + "' was ended by signal " + std::to_string(outcome.signal));
    errorLevel_ = outcome.exitCode;
}

}  // namespace zarvo_cmd
