#pragma once
// The exit codes of zarvo, as the README documents them for scripts, and
// what an outcome of the core comes to among them: a record of an operation
// carries the same code whichever front-end wrote it.

#include "seam/outcome.h"

enum class ExitCode : int {
    Done = 0,
    Usage = 1,
    NoResponse = 2,    // no controller found, or it did not answer
    Refused = 3,       // the controller refused a step
    Mismatch = 4,      // verification found a difference
    BuildFailed = 5,
    FileError = 6,
    Unmet = 7,          // zarvo test: the macro did not do what was expected of it
    TimedOut = 8,       // zarvo test: the expected texts had not all come when the time was up
    Interrupted = 130,  // Ctrl-C or SIGTERM, as a shell reports a program it ended
};

inline int ToInt(ExitCode code) { return static_cast<int>(code); }

// The exit code of a failure of this kind; Done for the kinds a command goes on after.
ExitCode ExitCodeOf(OutcomeKind kind);

// The code's name in JSON: "done", "no_response", "refused", ...
const char* ExitCodeName(ExitCode code);
