#include "program_runner.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "batch_text.h"

namespace zarvo_cmd {
namespace {

bool IsExecutableFile(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

std::string FindIn(const std::string& folder, const std::string& name) {
    const std::string prefix = folder.empty() ? "" : (folder.back() == '/' ? folder : folder + "/");
    if (IsExecutableFile(prefix + name)) return prefix + name;
    if (name.size() > 4 && EqualsIgnoringCase(name.substr(name.size() - 4), ".exe")) {
        const std::string bare = prefix + name.substr(0, name.size() - 4);
        if (IsExecutableFile(bare)) return bare;
    }
    return "";
}

std::vector<char*> PointersTo(const std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (const std::string& text : texts) pointers.push_back(const_cast<char*>(text.c_str()));
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

std::string FindProgram(const std::string& name, const std::vector<std::string>& searchPath) {
    if (name.empty()) return "";
    if (name.find('/') != std::string::npos) return FindIn("", name);
    for (const std::string& folder : searchPath) {
        const std::string found = FindIn(folder, name);
        if (!found.empty()) return found;
    }
    return "";
}

ProgramOutcome RunProgram(const std::string& file, const std::vector<std::string>& arguments,
                          const std::vector<std::string>& environment) {
    ProgramOutcome outcome;
    std::vector<char*> argv = PointersTo(arguments);
    std::vector<char*> envp = PointersTo(environment);
    // What zarvo-cmd itself wrote must come before what the program writes.
    std::fflush(stdout);
    std::fflush(stderr);
    // A program gets the three standard streams and nothing else that
    // zarvo-cmd may have been handed.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    pid_t child = 0;
    const int spawnError = posix_spawn(&child, file.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawnError != 0) {
        outcome.startError = spawnError;
        return outcome;
    }
    outcome.started = true;
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            outcome.exitCode = 1;
            return outcome;
        }
    }
    if (WIFSIGNALED(status)) {
        outcome.signal = WTERMSIG(status);
        outcome.exitCode = 128 + outcome.signal;
    } else {
        outcome.exitCode = WEXITSTATUS(status);
    }
    return outcome;
}

}  // namespace zarvo_cmd
