#include "platform/terminal.h"

#include <atomic>
#include <cstdio>
#include <initializer_list>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <csignal>
#include <sys/ioctl.h>
#include <unistd.h>
#endif

namespace platform {

namespace {

std::atomic<bool> interrupted{false};
constexpr int UsualRows = 24;

#ifdef _WIN32
BOOL WINAPI OnConsoleControl(DWORD event) {
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
    interrupted = true;
    return TRUE;
}
// The handler is in place while anything catches; a lasting catch is never given back.
std::atomic<int> catches{0};
#else
void OnSignal(int) { interrupted = true; }
#endif

}  // namespace

#ifdef _WIN32

bool StandardErrorIsTerminal() { return _isatty(_fileno(stderr)) != 0; }
bool StandardOutputIsTerminal() { return _isatty(_fileno(stdout)) != 0; }
void CatchInterrupt() {
    if (catches++ == 0) SetConsoleCtrlHandler(OnConsoleControl, TRUE);
}
InterruptCatch::InterruptCatch() { CatchInterrupt(); }
InterruptCatch::~InterruptCatch() {
    if (--catches == 0) SetConsoleCtrlHandler(OnConsoleControl, FALSE);
}

bool EnableTerminalEscapes() {
    bool enabled = false;
    for (const DWORD stream : {STD_ERROR_HANDLE, STD_OUTPUT_HANDLE}) {
        HANDLE console = GetStdHandle(stream);
        DWORD mode = 0;
        if (GetConsoleMode(console, &mode) && SetConsoleMode(console, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING))
            enabled = true;
    }
    return enabled;
}

int TerminalRows() {
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!GetConsoleScreenBufferInfo(GetStdHandle(STD_ERROR_HANDLE), &info)) return UsualRows;
    const int rows = info.srWindow.Bottom - info.srWindow.Top + 1;
    return rows > 0 ? rows : UsualRows;
}

#else

bool StandardErrorIsTerminal() { return isatty(STDERR_FILENO) != 0; }
bool StandardOutputIsTerminal() { return isatty(STDOUT_FILENO) != 0; }
bool EnableTerminalEscapes() { return true; }

int TerminalRows() {
    winsize size{};
    if (ioctl(STDERR_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_row == 0) return UsualRows;
    return size.ws_row;
}

namespace {

void RaiseFlagOnSignals(struct sigaction* previousInterrupt, struct sigaction* previousTermination) {
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, previousInterrupt);
    sigaction(SIGTERM, &action, previousTermination);
}

}  // namespace

void CatchInterrupt() { RaiseFlagOnSignals(nullptr, nullptr); }

InterruptCatch::InterruptCatch() { RaiseFlagOnSignals(&previousInterrupt_, &previousTermination_); }

InterruptCatch::~InterruptCatch() {
    sigaction(SIGINT, &previousInterrupt_, nullptr);
    sigaction(SIGTERM, &previousTermination_, nullptr);
}

#endif

bool InterruptRequested() { return interrupted; }

}  // namespace platform
