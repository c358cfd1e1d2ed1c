#pragma once
// A site of many controllers in one process, on consecutive addresses from
// the bind address: each a SimServer of its own (its serial number, flash
// file, status and macro), all served by one loop. What the subnet hears is
// heard once and handed to every controller, as each would hear it.

#include <atomic>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "sim_server.h"

// The options of the site's controller at the index: the first's, at the
// address that many after the bind address, with the serial number that
// many above and a flash file of its own beside the one named.
SimOptions SiteControllerOptions(const SimOptions& site, std::uint32_t index);

class SimSite {
public:
    explicit SimSite(const SimOptions& options);
    ~SimSite();
    SimSite(const SimSite&) = delete;
    SimSite& operator=(const SimSite&) = delete;

    // Binds every controller's socket and the subnets' broadcast addresses;
    // false with a reason when one cannot be bound.
    bool Bind(std::string& error);
    // Serves until Stop (from another thread or a signal handler's flag).
    void Serve();
    // Binds and serves on a thread of its own; for tests.
    bool Start(std::string& error);
    void Stop();
    // Asks Serve to return; safe from a signal handler.
    void RequestStop();

    std::size_t Size() const { return controllers_.size(); }
    SimServer& Controller(std::size_t index) { return *controllers_[index]; }

private:
    // One subnet's broadcast address, and the controllers on that subnet.
    struct SubnetListener {
        platform::UdpSocket socket;
        std::vector<SimServer*> controllers;
    };
    void HandBroadcast(SubnetListener& listener);

    std::vector<std::unique_ptr<SimServer>> controllers_;
    std::vector<std::unique_ptr<SubnetListener>> subnets_;
    // Controllers answer a broadcast in no fixed order: each starts at another one.
    std::minstd_rand answerOrder_;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};
