// Runs a program as a real child process, the way the loader's command
// interpreter runs the toolchain: no input, output discarded, error output
// appended to a log file.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

struct ChildProcess {
    std::vector<std::string> arguments;    // arguments[0] is the program's path
    std::vector<std::string> environment;  // "NAME=value" entries, nothing inherited
    std::filesystem::path workingDirectory;
    std::filesystem::path errorLog;
};

// Returns the exit code, or 128 + the signal number when it was killed.
int RunChildProcess(const ChildProcess& child);

// Runs one line of /bin/sh, with the variables given as its environment.
int RunShellLine(const std::string& line, const std::vector<std::string>& environment,
                 const std::filesystem::path& workingDirectory, const std::filesystem::path& errorLog);
