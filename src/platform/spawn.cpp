#include "platform/spawn.h"

#ifndef _WIN32

#include <signal.h>
#include <sys/wait.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif

#include <cerrno>
#include <optional>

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

// While it lives, the programs of a child's group that lose their parent
// become this process's children (Linux), so that ending the group can wait
// for every one of them, not only for the child.
class OrphanAdoption {
public:
    OrphanAdoption() {
#ifdef __linux__
        int previous = 0;
        prctl(PR_GET_CHILD_SUBREAPER, &previous);
        previous_ = previous != 0;
        prctl(PR_SET_CHILD_SUBREAPER, 1);
#endif
    }
    ~OrphanAdoption() {
#ifdef __linux__
        if (!previous_) prctl(PR_SET_CHILD_SUBREAPER, 0);
#endif
    }
    OrphanAdoption(const OrphanAdoption&) = delete;
    OrphanAdoption& operator=(const OrphanAdoption&) = delete;

private:
    bool previous_ = false;
};

// Whether the child has ended, leaving it unreaped so that its group keeps
// its id (1), whether it still runs (0), or -1 on an error.
int HasEnded(pid_t child) {
    for (;;) {
        siginfo_t info{};
        if (waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOWAIT | WNOHANG) == 0)
            return info.si_pid == child ? 1 : 0;
        if (errno != EINTR) return -1;
    }
}

// Ends the child's group, whatever of it still runs, and reaps all of it
// that is this process's: a build's programs never run on beside the next
// build. The child's status goes into status; the child, or -1 when it was
// not reaped here.
pid_t EndGroup(pid_t child, int& status) {
    kill(-child, SIGKILL);
    pid_t reapedChild = -1;
    for (;;) {
        int each = 0;
        const pid_t reaped = WaitForChild(-child, each, 0);
        if (reaped < 0) break;
        if (reaped == child) {
            reapedChild = child;
            status = each;
        }
    }
    if (reapedChild < 0) errno = ECHILD;
    return reapedChild;
}

}  // namespace

ChildOutcome SpawnAndWait(const char* file, char* const argv[], char* const envp[], SpawnActions& actions,
                          const WhileRunning& whileRunning) {
    ChildOutcome outcome;
    SpawnAttributes attributes;
    std::optional<OrphanAdoption> adoption;
    if (whileRunning) {
        attributes.LeadOwnGroup();
        adoption.emplace();
    }
    pid_t child = 0;
    outcome.error = posix_spawn(&child, file, actions.get(), attributes.get(), argv, envp);
    if (outcome.error != 0) return outcome;
    outcome.started = true;
    int status = 0;
    pid_t waited = 0;
    if (whileRunning) {
        while (HasEnded(child) == 0) {
            if (!whileRunning()) {
                outcome.cancelled = true;
                break;
            }
            SleepMilliseconds(WaitSliceMilliseconds);
        }
        // The whole group, while its leader still holds the group's id: the
        // child when cancelled, and every program it started.
        waited = EndGroup(child, status);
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
