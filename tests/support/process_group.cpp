#include "support/process_group.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// The parent and the group from the process's stat line; false when the system holds no such process.
bool ReadStat(pid_t pid, pid_t& parent, pid_t& group) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return false;
    // After the command's name in parentheses: state, parent, group.
    std::istringstream fields(line.substr(line.rfind(')') + 1));
    std::string state;
    return static_cast<bool>(fields >> state >> parent >> group);
}

}  // namespace

pid_t GroupOf(pid_t pid) {
    pid_t parent = -1, group = -1;
    return ReadStat(pid, parent, group) ? group : -1;
}

pid_t ParentOf(pid_t pid) {
    pid_t parent = -1, group = -1;
    return ReadStat(pid, parent, group) ? parent : -1;
}

std::vector<pid_t> AllProcesses() {
    std::vector<pid_t> processes;
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") == std::string::npos) processes.push_back(std::stoi(name));
    }
    return processes;
}

std::vector<pid_t> MembersOf(pid_t group) {
    std::vector<pid_t> members;
    for (const pid_t pid : AllProcesses())
        if (GroupOf(pid) == group) members.push_back(pid);
    return members;
}
