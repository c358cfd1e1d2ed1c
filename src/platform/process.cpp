#include "platform/process.h"

#include <cstdlib>

#ifdef _WIN32
#include <windows.h>

#include <vector>
#else
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <vector>

extern char** environ;
#endif

namespace platform {

#ifdef _WIN32

namespace {

std::wstring Widened(const std::string& text) {
    const int length = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
    return wide;
}

}  // namespace

ProcessOutcome RunCommandInterpreter(const std::string& commandLine) {
    ProcessOutcome outcome;
    const char* comSpec = std::getenv("ComSpec");
    if (comSpec == nullptr) {
        outcome.code = ERROR_ENVVAR_NOT_FOUND;
        return outcome;
    }
    // The interpreter's name goes with one blank after it, as it always has.
    const std::wstring program = Widened(std::string(comSpec) + " ");
    // CreateProcessW may write into the command line, so it gets a copy of its own.
    std::wstring arguments = Widened(commandLine);
    std::vector<wchar_t> writable(arguments.begin(), arguments.end());
    writable.push_back(L'\0');

    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(program.c_str(), writable.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                        nullptr, &startup, &process)) {
        outcome.code = static_cast<long>(GetLastError());
        return outcome;
    }
    outcome.started = true;
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD exitCode = 0;
    GetExitCodeProcess(process.hProcess, &exitCode);
    outcome.code = static_cast<long>(exitCode);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    return outcome;
}

#else

namespace {

// zarvo-cmd is installed beside the program that starts it.
std::string InterpreterBesideExecutable() {
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
    if (length <= 0) return "zarvo-cmd";
    const std::string executable(path, static_cast<std::size_t>(length));
    return executable.substr(0, executable.rfind('/') + 1) + "zarvo-cmd";
}

std::string InterpreterProgram() {
    const char* comSpec = std::getenv("ComSpec");
    return comSpec != nullptr ? comSpec : InterpreterBesideExecutable();
}

// Owns the file actions of one spawn.
class SpawnActions {
public:
    SpawnActions() { posix_spawn_file_actions_init(&actions_); }
    ~SpawnActions() { posix_spawn_file_actions_destroy(&actions_); }
    SpawnActions(const SpawnActions&) = delete;
    SpawnActions& operator=(const SpawnActions&) = delete;
    posix_spawn_file_actions_t* get() { return &actions_; }

private:
    posix_spawn_file_actions_t actions_;
};

// A child that died by a signal failed; the shells' convention keeps it non-zero.
long ExitCodeOf(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status); }

}  // namespace

ProcessOutcome RunCommandInterpreter(const std::string& commandLine) {
    ProcessOutcome outcome;
    const std::string program = InterpreterProgram();
    // The whole command line is one argument, as the Windows interpreter gets it.
    std::vector<char*> argv{const_cast<char*>(program.c_str()), const_cast<char*>(commandLine.c_str()), nullptr};

    SpawnActions actions;
    posix_spawn_file_actions_addopen(actions.get(), STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(actions.get(), STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclosefrom_np(actions.get(), STDERR_FILENO + 1);

    pid_t child = 0;
    const int spawnError = posix_spawn(&child, program.c_str(), actions.get(), nullptr, argv.data(), environ);
    if (spawnError != 0) {
        outcome.code = spawnError;
        return outcome;
    }
    outcome.started = true;
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            outcome.code = errno;
            return outcome;
        }
    }
    outcome.code = ExitCodeOf(status);
    return outcome;
}

#endif

}  // namespace platform
