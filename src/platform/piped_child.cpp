#include "platform/piped_child.h"
#include "platform/executable_path.h"
#include "platform/quoted_argument.h"

#ifdef _WIN32
#include <mutex>

#include <windows.h>
#else
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/spawn.h"

extern char** environ;
#endif

namespace platform {

bool PipedChild::ReadLine(std::string& line) {
    for (;;) {
        const std::size_t end = pending_.find('\n');
        if (end != std::string::npos) {
            line = pending_.substr(0, end);
            pending_.erase(0, end + 1);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            return true;
        }
        if (ended_ || !ReadMore()) {
            ended_ = true;
            // A last line without its line end still counts.
            if (pending_.empty()) return false;
            line.swap(pending_);
            pending_.clear();
            return true;
        }
    }
}

#ifdef _WIN32

namespace {

std::string SystemErrorText(DWORD code) { return "system error " + std::to_string(code); }

}  // namespace

PipedChild::~PipedChild() {
    if (output_) CloseHandle(output_);
    CloseInput();
    if (process_) {
        WaitForSingleObject(process_, INFINITE);
        CloseHandle(process_);
    }
}

bool PipedChild::Start(const std::vector<std::string>& arguments, std::string& error, ChildInput input,
                       ChildErrors errors) {
    // The child's pipe ends are inheritable until the child has them:
    // children started from several threads at once would inherit each
    // other's, and a pipe would then stay open after its own child ended.
    static std::mutex oneStartAtATime;
    const std::lock_guard<std::mutex> lock(oneStartAtATime);
    SECURITY_ATTRIBUTES inheritable{};
    inheritable.nLength = sizeof(inheritable);
    inheritable.bInheritHandle = TRUE;
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inheritable, 0)) {
        error = SystemErrorText(GetLastError());
        return false;
    }
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    HANDLE childInput = INVALID_HANDLE_VALUE;
    HANDLE inputEnd = nullptr;
    if (input == ChildInput::Piped) {
        if (!CreatePipe(&childInput, &inputEnd, &inheritable, 0)) {
            error = SystemErrorText(GetLastError());
            CloseHandle(readEnd);
            CloseHandle(writeEnd);
            return false;
        }
        SetHandleInformation(inputEnd, HANDLE_FLAG_INHERIT, 0);
    } else {
        childInput = CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable,
                                 OPEN_EXISTING, 0, nullptr);
    }

    std::wstring commandLine;
    for (const std::string& argument : arguments) commandLine += (commandLine.empty() ? L"" : L" ") + QuotedArgument(Widened(argument));
    std::vector<wchar_t> writable(commandLine.begin(), commandLine.end());
    writable.push_back(L'\0');

    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = childInput;
    startup.hStdOutput = writeEnd;
    startup.hStdError = errors == ChildErrors::WithOutput ? writeEnd : GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION process{};
    const std::wstring program = Widened(arguments.front());
    const BOOL started = CreateProcessW(program.c_str(), writable.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                        nullptr, &startup, &process);
    const DWORD startError = GetLastError();
    // Closed at once, so that a later child never inherits this one's pipes.
    CloseHandle(writeEnd);
    if (childInput != INVALID_HANDLE_VALUE) CloseHandle(childInput);
    if (!started) {
        CloseHandle(readEnd);
        if (inputEnd) CloseHandle(inputEnd);
        error = SystemErrorText(startError);
        return false;
    }
    CloseHandle(process.hThread);
    output_ = readEnd;
    input_ = inputEnd;
    process_ = process.hProcess;
    return true;
}

bool PipedChild::ReadMore() {
    char buffer[4096];
    DWORD read = 0;
    if (!output_ || !ReadFile(output_, buffer, sizeof(buffer), &read, nullptr) || read == 0) return false;
    pending_.append(buffer, read);
    return true;
}

void PipedChild::CloseInput() {
    if (input_) CloseHandle(input_);
    input_ = nullptr;
}

void PipedChild::Stop() {
    if (process_) TerminateProcess(process_, 130);
}

unsigned long PipedChild::ProcessId() const { return process_ ? GetProcessId(process_) : 0; }

int PipedChild::Wait() {
    if (!process_) return -1;
    WaitForSingleObject(process_, INFINITE);
    DWORD exitCode = 0;
    GetExitCodeProcess(process_, &exitCode);
    CloseHandle(process_);
    process_ = nullptr;
    return static_cast<int>(exitCode);
}

#else

namespace {

// Both ends close on exec: a child started meanwhile from another thread gets neither.
bool OpenPipe(int ends[2], std::string& error) {
    if (pipe2(ends, O_CLOEXEC) == 0) return true;
    error = std::strerror(errno);
    return false;
}

void ClosePipeEnd(int& end) {
    if (end >= 0) close(end);
    end = -1;
}

}  // namespace

PipedChild::~PipedChild() {
    ClosePipeEnd(output_);
    CloseInput();
    if (process_ > 0) Wait();
}

bool PipedChild::Start(const std::vector<std::string>& arguments, std::string& error, ChildInput input,
                       ChildErrors errors) {
    int outputEnds[2];
    int inputEnds[2] = {-1, -1};
    if (!OpenPipe(outputEnds, error)) return false;
    if (input == ChildInput::Piped && !OpenPipe(inputEnds, error)) {
        ClosePipeEnd(outputEnds[0]);
        ClosePipeEnd(outputEnds[1]);
        return false;
    }
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    SpawnActions actions;
    if (inputEnds[0] >= 0)
        posix_spawn_file_actions_adddup2(actions.get(), inputEnds[0], STDIN_FILENO);
    else
        posix_spawn_file_actions_addopen(actions.get(), STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(actions.get(), outputEnds[1], STDOUT_FILENO);
    if (errors == ChildErrors::WithOutput) posix_spawn_file_actions_adddup2(actions.get(), outputEnds[1], STDERR_FILENO);
    const int failed = posix_spawn(&process_, argv[0], actions.get(), nullptr, argv.data(), environ);
    // The parent keeps only its own ends, so each pipe ends when either side closes it.
    ClosePipeEnd(outputEnds[1]);
    ClosePipeEnd(inputEnds[0]);
    if (failed != 0) {
        ClosePipeEnd(outputEnds[0]);
        ClosePipeEnd(inputEnds[1]);
        process_ = -1;
        error = std::strerror(failed);
        return false;
    }
    output_ = outputEnds[0];
    input_ = inputEnds[1];
    return true;
}

void PipedChild::CloseInput() { ClosePipeEnd(input_); }

bool PipedChild::ReadMore() {
    char buffer[4096];
    for (;;) {
        const ssize_t read = output_ >= 0 ? ::read(output_, buffer, sizeof(buffer)) : 0;
        if (read > 0) {
            pending_.append(buffer, static_cast<std::size_t>(read));
            return true;
        }
        if (read < 0 && errno == EINTR) continue;
        return false;
    }
}

void PipedChild::Stop() {
    if (process_ > 0) kill(process_, SIGTERM);
}

unsigned long PipedChild::ProcessId() const { return process_ > 0 ? static_cast<unsigned long>(process_) : 0; }

int PipedChild::Wait() {
    if (process_ <= 0) return -1;
    int status = 0;
    while (waitpid(process_, &status, 0) < 0) {
        if (errno != EINTR) {
            process_ = -1;
            return -1;
        }
    }
    process_ = -1;
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
}

#endif

}  // namespace platform
