#include "support/child_process.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace {

std::vector<char*> NullTerminated(const std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (const std::string& text : texts) pointers.push_back(const_cast<char*>(text.c_str()));
    pointers.push_back(nullptr);
    return pointers;
}

std::string FileOrNothing(const std::filesystem::path& path) { return path.empty() ? "/dev/null" : path.string(); }

std::string ReadWhole(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

}  // namespace

int RunChildProcess(const ChildProcess& child) {
    // Everything the child touches is prepared before fork: between fork and
    // exec only async-signal-safe calls are allowed.
    std::vector<char*> argv = NullTerminated(child.arguments);
    std::vector<char*> envp = NullTerminated(child.environment);
    const std::string directory = child.workingDirectory.string();
    const std::string output = FileOrNothing(child.output);
    const std::string errorLog = FileOrNothing(child.errorLog);

    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        const int input = open("/dev/null", O_RDONLY);
        const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        const int errors = open(errorLog.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (input < 0 || out < 0 || errors < 0 || chdir(directory.c_str()) != 0) _exit(125);
        dup2(input, STDIN_FILENO);
        dup2(out, STDOUT_FILENO);
        dup2(errors, STDERR_FILENO);
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) throw std::runtime_error("waitpid failed");
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

int RunShellLine(const std::string& line, const std::vector<std::string>& environment,
                 const std::filesystem::path& workingDirectory, const std::filesystem::path& errorLog) {
    return RunChildProcess({{"/bin/sh", "-c", line}, environment, workingDirectory, errorLog});
}

CapturedRun RunCapturingOutput(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
                               const std::filesystem::path& workingDirectory,
                               const std::filesystem::path& scratchFolder) {
    const std::filesystem::path output = scratchFolder / "stdout.txt";
    const std::filesystem::path errors = scratchFolder / "stderr.txt";
    std::filesystem::remove(output);
    std::filesystem::remove(errors);
    CapturedRun run;
    run.exitCode = RunChildProcess({arguments, environment, workingDirectory, errors, output});
    run.output = ReadWhole(output);
    run.errors = ReadWhole(errors);
    return run;
}
