#include "support/child_program.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

extern char** environ;

namespace {

// Starts the program with stdout and stderr into a pipe (stdout only when
// asked); the pid, or -1.
pid_t Spawn(const std::vector<std::string>& argv, bool withStdout, int& readEnd) {
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (withStdout) posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    readEnd = pipeEnds[0];
    return pid;
}

// Reads what is there within the time-out; false at the end of the stream.
bool ReadSome(int fd, std::string& text, int timeoutMs) {
    pollfd readable{fd, POLLIN, 0};
    if (poll(&readable, 1, timeoutMs) <= 0) return true;
    char buffer[512];
    const ssize_t length = read(fd, buffer, sizeof buffer);
    if (length <= 0) return false;
    text.append(buffer, static_cast<std::size_t>(length));
    return true;
}

}  // namespace

bool RunProgram(const std::vector<std::string>& argv, std::string* output) {
    int readEnd = -1;
    const pid_t pid = Spawn(argv, true, readEnd);
    std::string text;
    while (readEnd >= 0 && ReadSome(readEnd, text, 10000)) {
    }
    if (readEnd >= 0) close(readEnd);
    if (output) *output = text;
    if (pid < 0) return false;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

BackgroundProgram::BackgroundProgram(const std::vector<std::string>& argv, const std::string& readyText) {
    pid_ = Spawn(argv, false, stderr_);
    if (pid_ < 0) {
        problem_ = "cannot start " + argv.front();
        return;
    }
    std::string text;
    for (int waited = 0; text.find(readyText) == std::string::npos; waited += 100) {
        if (waited >= 10000 || !ReadSome(stderr_, text, 100)) {
            problem_ = argv.front() + " did not get ready: " + text;
            return;
        }
    }
}

BackgroundProgram::~BackgroundProgram() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        int status = 0;
        while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
    }
    if (stderr_ >= 0) close(stderr_);
}
