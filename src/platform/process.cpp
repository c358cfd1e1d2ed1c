#include "platform/process.h"
#include "platform/spawn.h"
#include "platform/executable_path.h"

#include <cstdlib>

#ifdef _WIN32
#include <windows.h>

#include <vector>
#else
#include <fcntl.h>
#include <unistd.h>

#include <vector>

extern char** environ;
#endif

namespace platform {

#ifdef _WIN32

ProcessOutcome RunCommandInterpreter(const std::string& commandLine) {
    ProcessOutcome outcome;
    const wchar_t* comSpec = _wgetenv(L"ComSpec");
    if (comSpec == nullptr) {
        outcome.code = ERROR_ENVVAR_NOT_FOUND;
        return outcome;
    }
    // The interpreter's name goes with one blank after it, as it always has.
    const std::wstring program = std::wstring(comSpec) + L" ";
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
    const std::string executable = ExecutablePath();
    if (executable.empty()) return "zarvo-cmd";
    return executable.substr(0, executable.rfind('/') + 1) + "zarvo-cmd";
}

std::string InterpreterProgram() {
    const char* comSpec = std::getenv("ComSpec");
    return comSpec != nullptr ? comSpec : InterpreterBesideExecutable();
}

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

    const ChildOutcome child = SpawnAndWait(program.c_str(), argv.data(), environ, actions);
    outcome.started = child.started;
    outcome.code = child.error != 0 ? child.error : child.exitCode;
    return outcome;
}

#endif

}  // namespace platform
