#pragma once
// The controller's side of the protocol, without sockets: a request in,
// the replies out. The server feeds it datagrams and sends what it returns.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "flash_download.h"
#include "sim_options.h"

using Datagram = std::vector<std::uint8_t>;

// The macro held in the controller's flash.
struct StoredMacro {
    std::vector<std::uint16_t> words;  // empty: no macro stored
    std::uint32_t kind = 0;            // C or BASIC macro, as the download announced it
    std::uint32_t fileTime = 0;        // seconds since 1970, as the download announced it
    bool autorun = false;
};

// The debug registers and floats a macro shows the workstation.
struct DebugValues {
    std::array<std::int32_t, 8> registers{};
    std::array<float, 8> floats{};
};

class ControllerSimulator {
public:
    explicit ControllerSimulator(SimOptions options);

    // The replies to one datagram, in the order they go out.
    std::vector<Datagram> Handle(const Datagram& request);

    const SimOptions& Options() const { return options_; }
    const StoredMacro& Stored() const { return stored_; }
    // Stores the macro, in the flash file too when there is one (sim_flash.cpp).
    void Store(StoredMacro macro);
    bool Running() const { return running_; }

    // Moves a running macro on by the elapsed time and returns the text
    // messages it sends meanwhile (sim_program.cpp).
    std::vector<Datagram> Advance(unsigned milliseconds);
    // What the status reply reports; tests may set the values directly.
    DebugValues& Debug() { return debug_; }

private:
    Datagram DiscoveryReply() const;
    // Downloads into the flash and reads back out of it (sim_flash.cpp).
    Datagram FlashReply(const Datagram& request);
    // Program control and status (sim_program.cpp).
    Datagram StatusReply() const;
    Datagram StartMacroReply();
    Datagram StopMacroReply();
    std::vector<Datagram> SetAutorunReplies(const Datagram& request);

    SimOptions options_;
    StoredMacro stored_;
    FlashDownload download_;
    bool running_ = false;
    DebugValues debug_;
    unsigned runMilliseconds_ = 0;  // how long the macro has been running
};
