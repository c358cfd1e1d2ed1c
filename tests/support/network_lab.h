#pragma once
// A small network of our own for tests with several adapters: the test
// enters a fresh network namespace with loopback up, and links it with veth
// pairs to named namespaces in which simulators run. Everything it made is
// removed when it goes, and the test returns to the namespace it came from.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "support/child_program.h"

class NetworkLab {
public:
    NetworkLab();
    ~NetworkLab();
    NetworkLab(const NetworkLab&) = delete;
    NetworkLab& operator=(const NetworkLab&) = delete;

    // Why the lab cannot be built here (no root, no iproute2, no veth); empty when it can.
    const std::string& Problem() const { return problem_; }

    // A named namespace with loopback up; its name, empty on failure (see Problem).
    std::string AddNamespace(const std::string& tag);
    // A veth pair: hostSide with hostAddress (CIDR) in the test's namespace, its
    // peer with peerAddress (CIDR) in the named namespace, both up.
    bool Link(const std::string& hostSide, const std::string& hostAddress, const std::string& space,
              const std::string& peerAddress);
    // Veth pairs whose peers join one bridge in the named namespace, which
    // holds bridgeAddress (CIDR): several adapters of the test's namespace,
    // each hostSide with its hostAddress, on one network segment.
    bool LinkToOneSegment(const std::vector<std::pair<std::string, std::string>>& hostSides, const std::string& space,
                          const std::string& bridgeAddress);
    // zarvo-sim with the arguments, in the named namespace (empty: the test's own).
    bool StartSimulator(const std::string& space, const std::vector<std::string>& arguments);

private:
    bool Ip(const std::vector<std::string>& arguments);

    int home_ = -1;  // the namespace the test came from
    std::vector<std::string> namespaces_;
    std::vector<std::unique_ptr<BackgroundProgram>> simulators_;
    std::string problem_;
};
