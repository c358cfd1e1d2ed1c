#include "cli/device_target.h"

#include <algorithm>
#include <cstdint>
#include <cctype>
#include <cstdlib>

#include "discovery/ask_device.h"
#include "discovery/discover_devices.h"
#include "discovery/discovery_reply.h"
#include "link/adapter_table.h"
#include "platform/ipv4_text.h"

namespace {

// The adapter whose subnet holds the address, so the reply comes back to it.
std::string AdapterFor(std::uint32_t address) {
    std::uint32_t addresses[MaxAdapters];
    std::uint32_t masks[MaxAdapters];
    const int count = ListAdapters(addresses, masks);
    for (int i = 0; i < count; ++i)
        if ((addresses[i] & masks[i]) == (address & masks[i])) return platform::FormatIpv4(addresses[i]);
    return "0.0.0.0";
}

std::optional<std::uint32_t> ParseSerial(const std::string& text) {
    if (text.empty() || text.size() > 8 || !std::all_of(text.begin(), text.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }))
        return std::nullopt;
    return static_cast<std::uint32_t>(std::strtoul(text.c_str(), nullptr, 16));
}

}  // namespace

std::string SerialNumberOf(const DeviceTarget& target) {
    if (!target.serial.empty()) return target.serial;
    const std::optional<DeviceInfo> device = AskDevice(target.address, target.adapter);
    return device ? device->texts[SerialNumberText] : std::string();
}

bool IsDottedAddress(const std::string& text) {
    const std::uint32_t address = platform::ParseIpv4(text);
    return address != platform::kInvalidAddress && std::count(text.begin(), text.end(), '.') == 3;
}

bool IsDeviceAddress(const std::string& text) {
    // No subnet is known here: its broadcast address is left to the scan.
    return IsDottedAddress(text) && IsControllerAddress(platform::ParseIpv4(text), 0xFFFFFFFFu);
}

Outcome ScanNetwork(std::vector<DeviceInfo>& devices, std::vector<std::string>* unscannedAdapters,
                    const HeardSink& heard) {
    return DiscoverDevices([&](DeviceInfo& device) { devices.push_back(device); }, unscannedAdapters, heard);
}

std::optional<DeviceTarget> ResolveDevice(const std::string& operand, const std::string& adapter, Failure& failure) {
    if (IsDeviceAddress(operand)) {
        const std::uint32_t address = platform::ParseIpv4(operand);
        return DeviceTarget{platform::FormatIpv4(address), adapter.empty() ? AdapterFor(address) : adapter, {}};
    }
    if (IsDottedAddress(operand)) {
        failure = {ExitCode::Usage, "not an address a controller can have: " + operand};
        return std::nullopt;
    }
    const std::optional<std::uint32_t> serial = ParseSerial(operand);
    if (!serial) {
        failure = {ExitCode::Usage, "not an IPv4 address or a serial number: " + operand};
        return std::nullopt;
    }
    std::vector<DeviceInfo> devices;
    const Outcome scanned = ScanNetwork(devices);
    if (!scanned.Done()) {
        failure = Failure(scanned);
        return std::nullopt;
    }
    for (const DeviceInfo& device : devices) {
        if (ParseSerial(device.texts[SerialNumberText]) != serial) continue;
        return DeviceTarget{device.texts[IpAddressText], adapter.empty() ? device.texts[AdapterIpText] : adapter,
                            device.texts[SerialNumberText]};
    }
    failure = {ExitCode::NoResponse, "no controller with the serial number " + operand + " answered the scan"};
    return std::nullopt;
}
