/*
 * Parses the option values that narrow --all and tests scanned devices against them. The parsers
 * refuse bad text up front, so Chosen has no error to report; a filter that was not given passes
 * every device, and those given must all agree.
 */
#include "cli/fleet_choice.h"

#include <algorithm>
#include <cstdlib>

#include "cli/device_target.h"
#include "platform/ipv4_text.h"

namespace {

// Both sides are compared as parsed values, not as text, so a serial number matches whatever
// leading zeros it is written with.
bool Names(const std::string& entry, const DeviceInfo& device) {
    if (IsDottedAddress(entry)) return platform::ParseIpv4(entry) == platform::ParseIpv4(device.texts[IpAddressText]);
    return ParseHexNumber(entry, 8) == ParseHexNumber(device.texts[SerialNumberText], 8);
}

}  // namespace

bool TakeSubnet(const std::string& cidr, FleetChoice& choice, std::string& error) {
    const std::size_t slash = cidr.find('/');
    const std::string address = cidr.substr(0, slash);
    const std::string bits = slash == std::string::npos ? std::string() : cidr.substr(slash + 1);
    // Two digits at most keep atoi in range; a missing slash leaves bits empty, and the -1 that
    // follows fails the range check.
    const bool digits = !bits.empty() && bits.size() <= 2 &&
                        std::all_of(bits.begin(), bits.end(), [](char c) { return c >= '0' && c <= '9'; });
    const int prefix = digits ? std::atoi(bits.c_str()) : -1;
    if (!IsDottedAddress(address) || prefix < 0 || prefix > 32) {
        error = "--subnet: not an IPv4 network as ADDRESS/BITS: " + cidr;
        return false;
    }
    choice.mask = prefix == 0 ? 0 : 0xFFFFFFFFu << (32 - prefix);
    choice.subnet = platform::HostOrderIpv4(address) & choice.mask;
    return true;
}

bool TakeHardware(const std::string& id, FleetChoice& choice, std::string& error) {
    choice.hardware = ParseHexNumber(id, 4);
    if (!choice.hardware) error = "--hardware: not a hardware id of up to four hex digits: " + id;
    return choice.hardware.has_value();
}

bool TakeExcluded(const std::string& list, FleetChoice& choice, std::string& error) {
    for (std::size_t start = 0; start <= list.size();) {
        // For "1006,1007" comma is 4, then the size 9; start becomes 10 and ends the loop.
        const std::size_t comma = std::min(list.find(',', start), list.size());
        const std::string entry = list.substr(start, comma - start);
        if (!IsDeviceOperand(entry)) {
            error = "--exclude: not an IPv4 address or a serial number: " + entry;
            return false;
        }
        choice.excluded.push_back(entry);
        start = comma + 1;
    }
    return true;
}

bool Chosen(const FleetChoice& choice, const DeviceInfo& device) {
    if (choice.subnet && (platform::HostOrderIpv4(device.texts[IpAddressText]) & choice.mask) != *choice.subnet) return false;
    if (choice.hardware && ParseHexNumber(device.texts[HardwareText], 4) != choice.hardware) return false;
    return std::none_of(choice.excluded.begin(), choice.excluded.end(),
                        [&](const std::string& entry) { return Names(entry, device); });
}
