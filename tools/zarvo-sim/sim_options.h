#pragma once
// What a simulated controller is and how it behaves; set from the command
// line of zarvo-sim or directly by tests.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "sim_mem_specs.h"

// A download or read-back step the controller refuses, and the result code
// it refuses with; msgType 0: none.
struct SimRefusal {
    std::uint32_t msgType = 0;
    std::uint32_t code = 0;
};

struct SimOptions {
    std::string bindAddress = "0.0.0.0";
    // How many controllers, on consecutive addresses from the bind address (sim_site.h).
    std::uint32_t controllers = 1;
    // The address the controller reports in its discovery reply; empty: the
    // bind address, or 127.0.0.1 when bound to every address.
    std::string advertisedAddress;
    std::uint32_t hardwareWord = 0x0102ABCD;
    std::uint32_t serialNumber = 0x0001E240;
    std::array<std::uint8_t, 6> mac{0x02, 0x5A, 0x52, 0x56, 0x4F, 0x01};
    bool verbose = false;
    // Ends once its standard input ends: a program that starts the simulator
    // for itself keeps a pipe to it open, and the system closes it however
    // that program ends.
    bool endWithInput = false;
    // A stored C macro runs on the emulated processor unless pattern is set;
    // every other macro, and every macro with pattern set, runs the pattern
    // (sim_program.cpp).
    bool pattern = false;
    // How long a macro asked to stop may take before it is ended.
    std::uint32_t stopGraceMilliseconds = 2000;
    // Flash and faults (sim_flash_options.cpp).
    std::string flashPath;        // the file that keeps the stored macro; empty: kept in memory only
    double dropPercent = 0;       // share of datagrams lost, requests and replies alike
    std::uint32_t dropSeed = 1;
    SimRefusal refusal;
    MemSpecsSettings memSpecs;  // the answer to Mem Specs (sim_mem_specs.cpp)
};

constexpr std::uint32_t MaxSiteControllers = 65536;

// The address that many after the one, both in network byte order; nothing
// past 255.255.255.255.
std::optional<std::uint32_t> AddressAfter(std::uint32_t address, std::uint32_t steps);

// Parses the command line; false with a message in error for bad options.
// help is set for --help.
bool ParseSimOptions(int argc, const char* const* argv, SimOptions& options, bool& help, std::string& error);
std::string SimUsage();

// Takes one of the flash and fault options with its value: true when the
// option is one of them; error is set when its value is bad.
bool ParseFlashOption(const std::string& option, const char* value, SimOptions& options, std::string& error);
