#include "support/started_simulator.h"

#include <gtest/gtest.h>

std::unique_ptr<SimServer> StartSimulator(const std::string& address, std::uint32_t serialNumber) {
    SimOptions options;
    options.bindAddress = address;
    options.serialNumber = serialNumber;
    auto simulator = std::make_unique<SimServer>(options);
    std::string error;
    EXPECT_TRUE(simulator->Start(error)) << error;
    return simulator;
}
