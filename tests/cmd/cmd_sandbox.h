#pragma once
// A throw-away folder in which tests write batch scripts and small stand-in
// programs, and run the real zarvo-cmd on them as the loader does: one
// argument holding the whole command line, the error output sent to a log.

#include <filesystem>
#include <string>
#include <vector>

#include "support/temporary_folder.h"

struct CmdRun {
    int exitCode = -1;
    std::string log;     // the file named after "2>"; what the script and its programs wrote to stderr
    std::string output;  // zarvo-cmd's standard output
    std::string errors;  // zarvo-cmd's own standard error (only before the log is open)
};

class CmdSandbox {
public:
    CmdSandbox();
    CmdSandbox(const CmdSandbox&) = delete;
    CmdSandbox& operator=(const CmdSandbox&) = delete;

    // Writes a file below the sandbox (folders made as needed); returns its path.
    std::filesystem::path Write(const std::string& relativePath, const std::string& text) const;
    // Writes a /bin/sh program, made executable. Such programs run with the
    // script's narrow PATH, so they use only the shell's built-in commands.
    std::filesystem::path WriteProgram(const std::string& relativePath, const std::string& body) const;
    std::string Read(const std::string& relativePath) const;
    bool Exists(const std::string& relativePath) const;

    // Runs zarvo-cmd with /c""<script>" 2> "<log>"" (paths given with
    // backslashes, as build.bat's are), from the sandbox's "work" folder, with
    // PATH=/usr/bin:/bin and the extra "NAME=value" entries as its environment.
    CmdRun RunScript(const std::string& scriptRelativePath, const std::vector<std::string>& environment = {}) const;
    // Runs zarvo-cmd with exactly these arguments.
    CmdRun RunWithArguments(const std::vector<std::string>& arguments,
                            const std::vector<std::string>& environment = {}) const;

    // The sandbox path in the script's own spelling: backslashes for '/'.
    std::string WindowsPath(const std::string& relativePath) const;

private:
    TemporaryFolder temporary_{"zarvo-cmd-test"};

public:
    const std::filesystem::path root;
    const std::filesystem::path workFolder;
};
