#pragma once
// Starting the command interpreter that runs the build script, and waiting
// for it to end.

#include <string>

namespace platform {

struct ProcessOutcome {
    bool started = false;
    // When started: the interpreter's exit code (non-zero when it died by a
    // signal). Otherwise: the system's error code for the failed start.
    long code = 0;
};

// Runs the command interpreter with the command-line text, in the program's
// own folder and environment, with no window, no input and no inherited
// handles, and waits for it without limit. The interpreter is the program
// named by the environment variable ComSpec; on POSIX, when that is not set,
// zarvo-cmd beside the running executable. The text is UTF-8 on Windows and
// the locale's multibyte text on POSIX.
ProcessOutcome RunCommandInterpreter(const std::string& commandLine);

}  // namespace platform
