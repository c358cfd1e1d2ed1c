#include "platform/spawn.h"

#ifndef _WIN32

#include <signal.h>
#include <sys/wait.h>

#include <cerrno>

#include "platform/clock.h"

namespace platform {

namespace {

constexpr unsigned WaitSliceMilliseconds = 20;

// Owns the attributes of one spawn.
class SpawnAttributes {
public:
    SpawnAttributes() { posix_spawnattr_init(&attributes_); }
    ~SpawnAttributes() { posix_spawnattr_destroy(&attributes_); }
    SpawnAttributes(const SpawnAttributes&) = delete;
    SpawnAttributes& operator=(const SpawnAttributes&) = delete;
    // The child becomes the leader of a new process group.
    void LeadOwnGroup() {
        posix_spawnattr_setpgroup(&attributes_, 0);
        posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETPGROUP);
    }
    const posix_spawnattr_t* get() const { return &attributes_; }

private:
    posix_spawnattr_t attributes_;
};

// waitpid that resumes after a signal; the child's pid, 0 while it runs
// (with WNOHANG), or -1 on an error.
pid_t WaitForChild(pid_t child, int& status, int options) {
    for (;;) {
        const pid_t waited = waitpid(child, &status, options);
        if (waited >= 0 || errno != EINTR) return waited;
    }
}

}  // namespace

ChildOutcome SpawnAndWait(const char* file, char* const argv[], char* const envp[], SpawnActions& actions,
                          const WhileRunning& whileRunning) {
    ChildOutcome outcome;
    SpawnAttributes attributes;
    if (whileRunning) attributes.LeadOwnGroup();
    pid_t child = 0;
    outcome.error = posix_spawn(&child, file, actions.get(), attributes.get(), argv, envp);
    if (outcome.error != 0) return outcome;
    outcome.started = true;
    int status = 0;
    pid_t waited = 0;
    if (whileRunning) {
        while ((waited = WaitForChild(child, status, WNOHANG)) == 0) {
            if (!whileRunning()) {
                // The whole group: the child and every program it started.
                kill(-child, SIGKILL);
                outcome.cancelled = true;
                waited = WaitForChild(child, status, 0);
                break;
            }
            SleepMilliseconds(WaitSliceMilliseconds);
        }
    } else {
        waited = WaitForChild(child, status, 0);
    }
    if (waited < 0) {
        outcome.error = errno;
        return outcome;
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
