#include "support/process_group.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

pid_t GroupOf(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return -1;
    // After the command's name in parentheses: state, parent, group.
    std::istringstream fields(line.substr(line.rfind(')') + 1));
    std::string state;
    pid_t parent = 0, group = -1;
    fields >> state >> parent >> group;
    return group;
}

std::vector<pid_t> MembersOf(pid_t group) {
    std::vector<pid_t> members;
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        const pid_t pid = std::stoi(name);
        if (GroupOf(pid) == group) members.push_back(pid);
    }
    return members;
}
