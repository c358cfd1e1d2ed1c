#pragma once
// Runs a ControllerSimulator on UDP port 62095: on its bind address, and on
// that address's subnet broadcast address so that several simulators on
// different addresses all hear a discovery broadcast.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "controller_simulator.h"
#include "datagram_dropper.h"
#include "platform/udp_socket.h"

// The broadcast address of the local subnet that holds the address: the
// adapter whose address and mask cover it, else its /8 (loopback's case).
std::uint32_t SubnetBroadcast(std::uint32_t address);

class SimServer {
public:
    explicit SimServer(SimOptions options);
    ~SimServer();
    SimServer(const SimServer&) = delete;
    SimServer& operator=(const SimServer&) = delete;

    // Binds the sockets; false with a reason when it cannot. Without
    // broadcasts, whoever serves the controller hands it what the subnet
    // hears (a site of many controllers listens there once).
    bool Bind(std::string& error, bool hearBroadcasts = true);
    // Serves until Stop (from another thread or a signal handler's flag).
    void Serve();

    // One turn of a loop that serves several controllers: the sockets to
    // wait on, the time until the pattern's next text, then the turn itself
    // after the wait (the pattern moves on; a waiting request is answered).
    void AddSockets(std::vector<const platform::UdpSocket*>& sockets) const;
    unsigned MillisecondsToNextText();
    void ServeTurn(bool readable);
    // Answers a request that came from the sender.
    void Answer(const Datagram& request, std::uint32_t sender, std::uint16_t port);
    // Binds and serves on a thread of its own; for tests.
    bool Start(std::string& error);
    void Stop();
    // Asks Serve to return; safe from a signal handler.
    void RequestStop() { stopping_ = true; }

    // Runs f on the simulator while no datagram is being handled.
    template <typename Function>
    auto Locked(Function f) {
        std::lock_guard<std::mutex> lock(mutex_);
        return f(simulator_);
    }

private:
    void ServeOnce(const platform::UdpSocket& listener);
    // A running macro's text messages go to whoever last asked for the
    // status (sim_macro_clock.cpp).
    void RememberStatusPeer(const Datagram& request, std::uint32_t sender, std::uint16_t port);
    void SendToStatusPeer(const Datagram& text);
    // Runs the pattern on by the time passed since the last tick and sends its text messages.
    void TickMacro();

    const bool verbose_;
    std::mutex mutex_;
    ControllerSimulator simulator_;
    DatagramDropper dropper_;
    platform::UdpSocket unicast_;
    platform::UdpSocket broadcast_;  // invalid when the unicast socket hears broadcasts too
    std::atomic<bool> stopping_{false};
    std::thread thread_;
    std::chrono::steady_clock::time_point lastTick_ = std::chrono::steady_clock::now();
    // A C macro's texts leave from the macro's thread.
    std::mutex peerMutex_;
    std::uint32_t statusPeerAddress_ = 0;
    std::uint16_t statusPeerPort_ = 0;  // 0: nobody has asked yet
};
