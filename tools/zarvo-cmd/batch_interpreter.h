#pragma once
// Runs a checked batch script line by line: each line is expanded when it is
// reached, so a variable set above is seen below, then executed.

#include <string>

#include "batch_script.h"
#include "batch_statement.h"
#include "batch_variables.h"

namespace zarvo_cmd {

// The exit code when a line turns out, once expanded, to be one zarvo-cmd
// does not run (the message names the line).
constexpr int kRefusedExitCode = 1;
// The Windows interpreter's error level for a command or script it cannot find.
constexpr int kNotRecognisedErrorLevel = 9009;
// Its message for that case, written to standard error.
std::string NotRecognisedMessage(const std::string& name);

class BatchInterpreter {
public:
    explicit BatchInterpreter(BatchVariables variables);

    // Runs the script until EXIT or its last line. Returns the interpreter's
    // exit code: EXIT's number, or the error level when the script runs out.
    int Run(const BatchScript& script);

private:
    std::string ValueOf(const std::string& name) const;
    void EchoCommand(const std::string& line) const;
    void ChangeFolder(const std::string& path);
    void RemoveFolder(const std::string& path);
    void MakeFolder(const std::string& path);
    void RunProgram(const Statement& statement);

    BatchVariables variables_;
    int errorLevel_ = 0;
    bool echoOn_ = true;
};

}  // namespace zarvo_cmd
