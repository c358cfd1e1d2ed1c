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

// What a child wrote, and how it ended.
struct CapturedRun {
    int exitCode = -1;
    std::string output;  // standard output
    std::string errors;  // standard error
};

// Runs the program (arguments[0]) with exactly that environment in the
// working folder and returns what it wrote; the files that catch its output
// lie in the scratch folder.
CapturedRun RunCapturingOutput(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
                               const std::filesystem::path& workingDirectory,
                               const std::filesystem::path& scratchFolder);

// Runs one line of /bin/sh, with the variables given as its environment.
int RunShellLine(const std::string& line, const std::vector<std::string>& environment,
                 const std::filesystem::path& workingDirectory, const std::filesystem::path& errorLog);
