#include "support/network_lab.h"

#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

NetworkLab::NetworkLab() {
    home_ = open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC);
    if (home_ < 0 || unshare(CLONE_NEWNET) != 0) {
        problem_ = std::string("cannot enter a network namespace of our own (needs root): ") + std::strerror(errno);
        return;
    }
    Ip({"link", "set", "lo", "up"});
}

NetworkLab::~NetworkLab() {
    // Simulators first, so nothing holds the namespaces when they go.
    simulators_.clear();
    for (auto space = namespaces_.rbegin(); space != namespaces_.rend(); ++space) Ip({"netns", "del", *space});
    if (home_ >= 0) {
        setns(home_, CLONE_NEWNET);
        close(home_);
    }
}

bool NetworkLab::Ip(const std::vector<std::string>& arguments) {
    std::vector<std::string> command{"ip"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    std::string output;
    if (RunProgram(command, &output)) return true;
    std::string line;
    for (const std::string& part : command) line += part + " ";
    if (problem_.empty()) problem_ = line + "failed (needs root and iproute2): " + output;
    return false;
}

std::string NetworkLab::AddNamespace(const std::string& tag) {
    const std::string name = "zarvo-" + tag + "-" + std::to_string(getpid());
    if (!problem_.empty() || !Ip({"netns", "add", name})) return {};
    namespaces_.push_back(name);
    if (!Ip({"-n", name, "link", "set", "lo", "up"})) return {};
    return name;
}

bool NetworkLab::Link(const std::string& hostSide, const std::string& hostAddress, const std::string& space,
                      const std::string& peerAddress) {
    const std::string peer = hostSide + "-peer";
    return problem_.empty() && Ip({"link", "add", hostSide, "type", "veth", "peer", "name", peer, "netns", space}) &&
           Ip({"addr", "add", hostAddress, "dev", hostSide}) && Ip({"link", "set", hostSide, "up"}) &&
           Ip({"-n", space, "addr", "add", peerAddress, "dev", peer}) && Ip({"-n", space, "link", "set", peer, "up"});
}

bool NetworkLab::LinkToOneSegment(const std::vector<std::pair<std::string, std::string>>& hostSides,
                                  const std::string& space, const std::string& bridgeAddress) {
    const std::string bridge = "segment";
    if (!problem_.empty() || !Ip({"-n", space, "link", "add", bridge, "type", "bridge"}) ||
        !Ip({"-n", space, "addr", "add", bridgeAddress, "dev", bridge}) || !Ip({"-n", space, "link", "set", bridge, "up"}))
        return false;
    for (const auto& [hostSide, hostAddress] : hostSides) {
        const std::string peer = hostSide + "-peer";
        if (!Ip({"link", "add", hostSide, "type", "veth", "peer", "name", peer, "netns", space}) ||
            !Ip({"addr", "add", hostAddress, "dev", hostSide}) || !Ip({"link", "set", hostSide, "up"}) ||
            !Ip({"-n", space, "link", "set", peer, "master", bridge}) || !Ip({"-n", space, "link", "set", peer, "up"}))
            return false;
    }
    return true;
}

bool NetworkLab::StartSimulator(const std::string& space, const std::vector<std::string>& arguments) {
    std::vector<std::string> command;
    if (!space.empty()) command = {"ip", "netns", "exec", space};
    command.push_back(ZARVO_BIN_DIR "/zarvo-sim");
    command.insert(command.end(), arguments.begin(), arguments.end());
    simulators_.push_back(std::make_unique<BackgroundProgram>(command, "listening"));
    if (simulators_.back()->Problem().empty()) return true;
    if (problem_.empty()) problem_ = simulators_.back()->Problem();
    return false;
}
