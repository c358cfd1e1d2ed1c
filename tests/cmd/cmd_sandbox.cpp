#include "cmd_sandbox.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "support/child_process.h"

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

}  // namespace

CmdSandbox::CmdSandbox() : root(temporary_.Path()), workFolder(root / "work") {
    fs::create_directories(workFolder);
}

fs::path CmdSandbox::Write(const std::string& relativePath, const std::string& text) const {
    const fs::path path = root / relativePath;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    return path;
}

fs::path CmdSandbox::WriteProgram(const std::string& relativePath, const std::string& body) const {
    const fs::path path = Write(relativePath, "#!/bin/sh\n" + body);
    fs::permissions(path, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    return path;
}

std::string CmdSandbox::Read(const std::string& relativePath) const {
    return ReadAll(root / relativePath);
}

bool CmdSandbox::Exists(const std::string& relativePath) const {
    return fs::exists(root / relativePath);
}

std::string CmdSandbox::WindowsPath(const std::string& relativePath) const {
    std::string path = (root / relativePath).string();
    std::replace(path.begin(), path.end(), '/', '\\');
    // The loader's folders start with '/'; only the separators after it are its own.
    path.front() = '/';
    return path;
}

CmdRun CmdSandbox::RunScript(const std::string& scriptRelativePath, const std::vector<std::string>& environment) const {
    const std::string commandLine =
        "/c\"\"" + WindowsPath(scriptRelativePath) + "\" 2> \"" + WindowsPath("build.log") + "\"\"";
    fs::remove(root / "build.log");
    CmdRun run = RunWithArguments({commandLine}, environment);
    run.log = ReadAll(root / "build.log");
    return run;
}

CmdRun CmdSandbox::RunWithArguments(const std::vector<std::string>& arguments,
                                    const std::vector<std::string>& environment) const {
    std::vector<std::string> argv{std::string(ZARVO_BIN_DIR) + "/zarvo-cmd"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<std::string> envp{"PATH=/usr/bin:/bin"};
    envp.insert(envp.end(), environment.begin(), environment.end());
    const CapturedRun captured = RunCapturingOutput(argv, envp, workFolder, root);
    CmdRun run;
    run.exitCode = captured.exitCode;
    run.output = captured.output;
    run.errors = captured.errors;
    return run;
}
