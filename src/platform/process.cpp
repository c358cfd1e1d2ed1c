#include "platform/process.h"
#include "platform/spawn.h"
#include "platform/executable_path.h"

#include <cstdlib>

#ifdef _WIN32
#include <windows.h>

#include <vector>
#else
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

extern char** environ;
#endif

namespace platform {

#ifdef _WIN32

namespace {

constexpr DWORD WaitSliceMilliseconds = 20;

// The interpreter and every program it starts, ended together: the job they
// all belong to, or the interpreter alone when it could not join one. The
// job ends them also when this program ends without a word, as its handle
// closes.
class ProgramGroup {
public:
    ProgramGroup() : job_(CreateJobObjectW(nullptr, nullptr)) {
        if (job_ == nullptr) return;
        JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
        limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
        SetInformationJobObject(job_, JobObjectExtendedLimitInformation, &limits, sizeof(limits));
    }
    ~ProgramGroup() {
        if (job_ != nullptr) CloseHandle(job_);
    }
    ProgramGroup(const ProgramGroup&) = delete;
    ProgramGroup& operator=(const ProgramGroup&) = delete;

    void Join(HANDLE process) { joined_ = job_ != nullptr && AssignProcessToJobObject(job_, process); }
    // Ends whatever of the group still runs, and waits until all of it is gone.
    void End(HANDLE process) {
        if (!joined_) {
            TerminateProcess(process, EndedExitCode);
            WaitForSingleObject(process, INFINITE);
            return;
        }
        TerminateJobObject(job_, EndedExitCode);
        WaitForSingleObject(process, INFINITE);
        for (unsigned waited = 0; waited < EndWaitMilliseconds && Active(); waited += WaitSliceMilliseconds)
            Sleep(WaitSliceMilliseconds);
    }

private:
    static constexpr UINT EndedExitCode = 1;
    static constexpr unsigned EndWaitMilliseconds = 5000;

    bool Active() const {
        JOBOBJECT_BASIC_ACCOUNTING_INFORMATION accounting{};
        return QueryInformationJobObject(job_, JobObjectBasicAccountingInformation, &accounting, sizeof(accounting),
                                         nullptr) &&
               accounting.ActiveProcesses > 0;
    }

    HANDLE job_;
    bool joined_ = false;
};

// Waits for the interpreter, asking whileRunning between slices, then ends
// what is left of its group: a build's programs never run on beside the
// next build. True when it was ended early.
bool WaitOrEnd(const PROCESS_INFORMATION& process, const WhileRunning& whileRunning) {
    ProgramGroup group;
    group.Join(process.hProcess);
    ResumeThread(process.hThread);
    bool cancelled = false;
    while (!cancelled && WaitForSingleObject(process.hProcess, WaitSliceMilliseconds) == WAIT_TIMEOUT)
        cancelled = !whileRunning();
    group.End(process.hProcess);
    return cancelled;
}

}  // namespace

ProcessOutcome RunCommandInterpreter(const std::string& commandLine, const WhileRunning& whileRunning) {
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
    // An interpreter that may be ended joins its job before it runs a single
    // instruction, so every program it starts belongs to the job too.
    const DWORD flags = whileRunning ? CREATE_NO_WINDOW | CREATE_SUSPENDED : CREATE_NO_WINDOW;
    if (!CreateProcessW(program.c_str(), writable.data(), nullptr, nullptr, FALSE, flags, nullptr, nullptr, &startup,
                        &process)) {
        outcome.code = static_cast<long>(GetLastError());
        return outcome;
    }
    outcome.started = true;
    if (whileRunning)
        outcome.cancelled = WaitOrEnd(process, whileRunning);
    else
        WaitForSingleObject(process.hProcess, INFINITE);
    DWORD exitCode = 0;
    GetExitCodeProcess(process.hProcess, &exitCode);
    outcome.code = static_cast<long>(exitCode);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    return outcome;
}

bool ProcessAlive(unsigned long id) {
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(id));
    if (process == nullptr) return GetLastError() == ERROR_ACCESS_DENIED;
    DWORD exitCode = 0;
    const bool running = GetExitCodeProcess(process, &exitCode) && exitCode == STILL_ACTIVE;
    CloseHandle(process);
    return running;
}

#else

namespace {

// zarvo-cmd is installed beside the program that starts it.
std::string InterpreterProgram() {
    const char* comSpec = std::getenv("ComSpec");
    return comSpec != nullptr ? comSpec : ProgramBesideExecutable("zarvo-cmd");
}

}  // namespace

ProcessOutcome RunCommandInterpreter(const std::string& commandLine, const WhileRunning& whileRunning) {
    ProcessOutcome outcome;
    const std::string program = InterpreterProgram();
    // The whole command line is one argument, as the Windows interpreter gets it.
    std::vector<char*> argv{const_cast<char*>(program.c_str()), const_cast<char*>(commandLine.c_str()), nullptr};

    SpawnActions actions;
    posix_spawn_file_actions_addopen(actions.get(), STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(actions.get(), STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclosefrom_np(actions.get(), STDERR_FILENO + 1);

    const ChildOutcome child = SpawnAndWait(program.c_str(), argv.data(), environ, actions, whileRunning);
    outcome.started = child.started;
    outcome.cancelled = child.cancelled;
    outcome.code = child.error != 0 ? child.error : child.exitCode;
    return outcome;
}

bool ProcessAlive(unsigned long id) {
    const pid_t pid = static_cast<pid_t>(id);
    if (pid <= 0 || static_cast<unsigned long>(pid) != id) return false;
    return kill(pid, 0) == 0 || errno == EPERM;
}

#endif

}  // namespace platform
