#pragma once
// Which of the controllers a scan found --all serves: those of --subnet,
// of --hardware, and not those --exclude names.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "discovery/device_info.h"

struct FleetChoice {
    std::optional<std::uint32_t> subnet;  // the network's address, first byte highest, with mask
    std::uint32_t mask = 0;
    std::optional<std::uint32_t> hardware;  // the hardware id
    std::vector<std::string> excluded;      // addresses and serial numbers
};

// Each reads one option's value into the choice; false, with the error, when it is bad.
bool TakeSubnet(const std::string& cidr, FleetChoice& choice, std::string& error);
bool TakeHardware(const std::string& id, FleetChoice& choice, std::string& error);
bool TakeExcluded(const std::string& list, FleetChoice& choice, std::string& error);

// Whether --all serves the controller.
bool Chosen(const FleetChoice& choice, const DeviceInfo& device);
