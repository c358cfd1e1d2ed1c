#pragma once
// Starting a program on POSIX and waiting for it to end: the one place the
// loader and zarvo-cmd do it.

#ifndef _WIN32

#include <spawn.h>

#include "platform/process.h"

namespace platform {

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

struct ChildOutcome {
    bool started = false;
    bool cancelled = false;  // ended early, with every program it started, as whileRunning asked
    int error = 0;       // errno of the failed start, or of a failed wait after a start
    int exitCode = 0;    // the exit status, or 128 + the signal that ended the child
    int signal = 0;      // the signal that ended the child, or 0
};

// Starts the file with the arguments, environment and file actions, and
// waits for it however long it takes. With whileRunning, the child leads a
// process group of its own, so that ending it also ends every program it
// started.
ChildOutcome SpawnAndWait(const char* file, char* const argv[], char* const envp[], SpawnActions& actions,
                          const WhileRunning& whileRunning = {});

}  // namespace platform

#endif
