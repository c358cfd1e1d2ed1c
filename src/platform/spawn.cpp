#include "platform/spawn.h"

#ifndef _WIN32

#include <sys/wait.h>

#include <cerrno>

namespace platform {

ChildOutcome SpawnAndWait(const char* file, char* const argv[], char* const envp[], SpawnActions& actions) {
    ChildOutcome outcome;
    pid_t child = 0;
    outcome.error = posix_spawn(&child, file, actions.get(), nullptr, argv, envp);
    if (outcome.error != 0) return outcome;
    outcome.started = true;
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            outcome.error = errno;
            return outcome;
        }
    }
    // A child that died by a signal failed; the shells' convention keeps it non-zero.
    if (WIFSIGNALED(status)) {
        outcome.signal = WTERMSIG(status);
        outcome.exitCode = 128 + outcome.signal;
    } else {
        outcome.exitCode = WEXITSTATUS(status);
    }
    return outcome;
}

}  // namespace platform

#endif
