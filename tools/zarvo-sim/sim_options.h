#pragma once
// What a simulated controller is and how it behaves; set from the command
// line of zarvo-sim or directly by tests.

#include <array>
#include <cstdint>
#include <string>

#include "sim_mem_specs.h"

struct SimOptions {
    std::string bindAddress = "0.0.0.0";
    // The address the controller reports in its discovery reply; empty: the
    // bind address, or 127.0.0.1 when bound to every address.
    std::string advertisedAddress;
    std::uint32_t hardwareWord = 0x0102ABCD;
    std::uint32_t serialNumber = 0x0001E240;
    std::array<std::uint8_t, 6> mac{0x02, 0x5A, 0x52, 0x56, 0x4F, 0x01};
    bool verbose = false;
    MemSpecsSettings memSpecs;  // the answer to Mem Specs (sim_mem_specs.cpp)
};

// Parses the command line; false with a message in error for bad options.
// help is set for --help.
bool ParseSimOptions(int argc, const char* const* argv, SimOptions& options, bool& help, std::string& error);
std::string SimUsage();
