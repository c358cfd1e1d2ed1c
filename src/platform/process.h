#pragma once
// Starting the command interpreter that runs the build script, and waiting
// for it to end.

#include <functional>
#include <string>

namespace platform {

struct ProcessOutcome {
    bool started = false;
    // When started: the interpreter's exit code (non-zero when it died by a
    // signal). Otherwise: the system's error code for the failed start.
    long code = 0;
    // Ended early, with every program it started, as whileRunning asked.
    bool cancelled = false;
};

// Called about every 20 ms while the interpreter runs; false ends it.
using WhileRunning = std::function<bool()>;

// Runs the command interpreter with the command-line text, in the program's
// own folder and environment, with no window, no input and no inherited
// handles, and waits for it without limit. The interpreter is the program
// named by the environment variable ComSpec; on POSIX, when that is not set,
// zarvo-cmd beside the running executable. The text is UTF-8 on Windows and
// the locale's multibyte text on POSIX. With whileRunning, the interpreter
// and every program it starts can be ended together (a process group on
// POSIX, a job object on Windows).
ProcessOutcome RunCommandInterpreter(const std::string& commandLine, const WhileRunning& whileRunning = {});

// Whether a process of the id runs now (one of another user counts too).
bool ProcessAlive(unsigned long id);

}  // namespace platform
