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

class SimServer {
public:
    explicit SimServer(SimOptions options);
    ~SimServer();
    SimServer(const SimServer&) = delete;
    SimServer& operator=(const SimServer&) = delete;

    // Binds the sockets; false with a reason when it cannot.
    bool Bind(std::string& error);
    // Serves until Stop (from another thread or a signal handler's flag).
    void Serve();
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
