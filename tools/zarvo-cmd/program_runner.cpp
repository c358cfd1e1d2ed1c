#include "program_runner.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "batch_text.h"
#include "platform/spawn.h"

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
    platform::SpawnActions actions;
    posix_spawn_file_actions_addclosefrom_np(actions.get(), STDERR_FILENO + 1);
    const platform::ChildOutcome child = platform::SpawnAndWait(file.c_str(), argv.data(), envp.data(), actions);
    outcome.started = child.started;
    if (!child.started) {
        outcome.startError = child.error;
    } else {
        outcome.exitCode = child.error != 0 ? 1 : child.exitCode;
        outcome.signal = child.signal;
    }
    return outcome;
}

}  // namespace zarvo_cmd
