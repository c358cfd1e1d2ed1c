#pragma once
// A simulator run in-process for a test, bound to one address (with its
// subnet's broadcast address); the test fails when it cannot be started.

#include <cstdint>
#include <memory>
#include <string>

#include "sim_server.h"

std::unique_ptr<SimServer> StartSimulator(const std::string& address,
                                          std::uint32_t serialNumber = SimOptions{}.serialNumber);
