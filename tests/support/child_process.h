#pragma once
// Runs a program as a real child process with a chosen environment, working
// folder and output files, and waits for it to end.

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

struct ChildProcess {
    ChildProcess(std::vector<std::string> arguments, std::vector<std::string> environment,
                 std::filesystem::path workingDirectory, std::filesystem::path errorLog,
                 std::filesystem::path output = {})
        : arguments(std::move(arguments)),
          environment(std::move(environment)),
          workingDirectory(std::move(workingDirectory)),
          errorLog(std::move(errorLog)),
          output(std::move(output)) {}

    std::vector<std::string> arguments;    // arguments[0] is the program's path
    std::vector<std::string> environment;  // "NAME=value" entries, nothing inherited
    std::filesystem::path workingDirectory;
    std::filesystem::path errorLog;  // standard error, appended to; empty: discarded
    std::filesystem::path output;    // standard output, appended to; empty: discarded
};

// Standard input is empty. Returns the exit code, or 128 + the signal number
// when it was killed.
int RunChildProcess(const ChildProcess& child);

// Runs one line of /bin/sh, with the variables given as its environment.
int RunShellLine(const std::string& line, const std::vector<std::string>& environment,
                 const std::filesystem::path& workingDirectory, const std::filesystem::path& errorLog);
