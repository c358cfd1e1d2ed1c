#include "cli/device_target.h"

#include <algorithm>
#include <bitset>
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
std::optional<AdapterSubnet> SubnetHolding(std::uint32_t address) {
    std::uint32_t addresses[MaxAdapters];
    std::uint32_t masks[MaxAdapters];
    const int count = ListAdapters(addresses, masks);
    for (int i = 0; i < count; ++i)
        if ((addresses[i] & masks[i]) == (address & masks[i])) return AdapterSubnet{addresses[i], masks[i]};
    return std::nullopt;
}

// A subnet's own network and broadcast addresses name every host of it or
// none, never one controller; a subnet of one or two addresses has neither.
bool NamesWholeSubnet(const AdapterSubnet& subnet, std::uint32_t address) {
    const std::size_t hostBits = std::bitset<32>(~subnet.mask).count();
    return hostBits > 1 && !subnet.HoldsHost(address);
}

std::optional<std::uint32_t> ParseSerial(const std::string& text) { return ParseHexNumber(text, 8); }

// The one controller of the scan that answered with the serial number;
// nothing, with the failure, when none did or several did. A controller
// heard on two adapters answers twice from one address; two addresses are
// two controllers, and picking one could flash the wrong one.
const DeviceInfo* OnlyControllerWith(std::uint32_t serial, const std::vector<DeviceInfo>& devices,
                                     const std::string& operand, Failure& failure, bool* absent) {
    std::vector<const DeviceInfo*> answering;
    for (const DeviceInfo& device : devices) {
        const std::string& address = device.texts[IpAddressText];
        const auto sameAddress = [&](const DeviceInfo* each) { return each->texts[IpAddressText] == address; };
        if (ParseSerial(device.texts[SerialNumberText]) == serial &&
            std::none_of(answering.begin(), answering.end(), sameAddress))
            answering.push_back(&device);
    }
    if (answering.size() == 1) return answering.front();
    if (answering.empty()) {
        if (absent) *absent = true;
        failure = {ExitCode::NoResponse, "no controller with the serial number " + operand + " answered the scan"};
        return nullptr;
    }
    std::string addresses;
    for (const DeviceInfo* device : answering) addresses += (addresses.empty() ? "" : ", ") + device->texts[IpAddressText];
    failure = {ExitCode::NoResponse, "more than one controller answered with the serial number " + operand + ": " +
                                         addresses + "; name one by its address"};
    return nullptr;
}

}  // namespace

DeviceTarget TargetOf(const DeviceInfo& device) {
    return {device.texts[IpAddressText], device.texts[AdapterIpText], device.texts[SerialNumberText],
            device.texts[HardwareText]};
}

std::string SerialNumberOf(WindowSeam& window, const DeviceTarget& target, const RoundTripTrace& trace) {
    return target.serial.empty() ? Identified(window, target, trace).serial : target.serial;
}

DeviceTarget Identified(WindowSeam& window, DeviceTarget target, const RoundTripTrace& trace) {
    if (!target.serial.empty() && !target.hardware.empty()) return target;
    if (const std::optional<DeviceInfo> device = AskDevice(window, target.address, target.adapter, trace)) {
        target.serial = device->texts[SerialNumberText];
        target.hardware = device->texts[HardwareText];
    }
    return target;
}

bool IsDottedAddress(const std::string& text) {
    const std::uint32_t address = platform::ParseIpv4(text);
    return address != platform::kInvalidAddress && std::count(text.begin(), text.end(), '.') == 3;
}

bool IsDeviceAddress(const std::string& text) {
    // No subnet is known here: its broadcast address is left to the scan.
    return IsDottedAddress(text) && IsControllerAddress(platform::ParseIpv4(text), 0xFFFFFFFFu);
}

Outcome ScanNetwork(WindowSeam& window, std::vector<DeviceInfo>& devices, ScanNotes* notes) {
    return DiscoverDevices(window, [&](DeviceInfo& device) { devices.push_back(device); }, notes);
}

void ReportScanNotes(Reporter& reporter, const ScanNotes& notes) {
    if (!notes.unscannedAdapters.empty())
        reporter.Message(MessageLevel::Info, UnscannedAdaptersNotice(notes.unscannedAdapters));
    if (notes.devicesLeftOut > 0) reporter.Message(MessageLevel::Info, DevicesLeftOutNotice(notes.devicesLeftOut));
}

bool IsDeviceOperand(const std::string& text) { return IsDeviceAddress(text) || IsSerialNumber(text); }

std::optional<std::uint32_t> ParseHexNumber(const std::string& text, std::size_t digits) {
    if (text.empty() || text.size() > digits ||
        !std::all_of(text.begin(), text.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }))
        return std::nullopt;
    return static_cast<std::uint32_t>(std::strtoul(text.c_str(), nullptr, 16));
}

bool IsSerialNumber(const std::string& text) { return ParseSerial(text).has_value(); }

bool NamesBySerial(const std::string& operand) { return !IsDottedAddress(operand); }

bool ScanForSerials(WindowSeam& window, DeviceScan& scan, Failure& failure) {
    const Outcome scanned = ScanNetwork(window, scan.devices, &scan.notes);
    if (scanned.Done()) return true;
    failure = Failure(scanned);
    return false;
}

std::optional<DeviceTarget> ResolveDeviceIn(const std::string& operand, const std::string& adapter,
                                            const DeviceScan& scan, Failure& failure, bool* absent) {
    const std::uint32_t address = platform::ParseIpv4(operand);
    const std::optional<AdapterSubnet> subnet = IsDeviceAddress(operand) ? SubnetHolding(address) : std::nullopt;
    if (IsDeviceAddress(operand) && !(subnet && NamesWholeSubnet(*subnet, address))) {
        const std::string through = subnet ? platform::FormatIpv4(subnet->address) : "0.0.0.0";
        return DeviceTarget{platform::FormatIpv4(address), adapter.empty() ? through : adapter, {}, {}};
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
    if (scan.notes.devicesLeftOut > 0) {
        failure = {ExitCode::NoResponse, "more controllers answered the scan than it lists (" +
                                             std::to_string(MaxScanDevices) + "), so the serial number " + operand +
                                             " may name more than one; name the controller by its address"};
        return std::nullopt;
    }
    const DeviceInfo* device = OnlyControllerWith(*serial, scan.devices, operand, failure, absent);
    if (!device) return std::nullopt;
    DeviceTarget target = TargetOf(*device);
    if (!adapter.empty()) target.adapter = adapter;
    return target;
}

std::optional<DeviceTarget> ResolveDevice(WindowSeam& window, const std::string& operand, const std::string& adapter,
                                          Failure& failure) {
    DeviceScan scan;
    if (NamesBySerial(operand) && ParseSerial(operand) && !ScanForSerials(window, scan, failure)) return std::nullopt;
    return ResolveDeviceIn(operand, adapter, scan, failure);
}
