#pragma once
// Which controller a DEVICE operand names, and through which local adapter
// to reach it.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cli/reporter.h"
#include "discovery/discover_devices.h"
#include "link/round_trip_trace.h"

struct DeviceTarget {
    std::string address;   // dotted IPv4 address of the controller
    std::string adapter;   // dotted address of the local adapter to talk through
    std::string serial;    // the serial number when a scan told it; empty otherwise
    std::string hardware;  // the hardware id when a scan told it; empty otherwise
};

// The target of a controller the scan found.
DeviceTarget TargetOf(const DeviceInfo& device);

// Every controller a scan finds, in the order they answered, into devices;
// the scan's outcome. What the scan left out goes into notes when asked. The
// scan reports to the window.
Outcome ScanNetwork(WindowSeam& window, std::vector<DeviceInfo>& devices, ScanNotes* notes = nullptr);

// Tells the user, on standard error, what the scan left out.
void ReportScanNotes(Reporter& reporter, const ScanNotes& notes);

// Resolves an IPv4 address (adapter: the given one, else the adapter whose
// subnet holds it, else any) or a serial number (by a scan). Nothing, with
// the failure, when the operand names no controller, or when a serial
// number is not known to name one alone: two controllers answered with it,
// or the scan did not list every controller that answered.
std::optional<DeviceTarget> ResolveDevice(WindowSeam& window, const std::string& operand, const std::string& adapter,
                                          Failure& failure);

// One scan's answers, looked up for every serial number among several operands.
struct DeviceScan {
    std::vector<DeviceInfo> devices;
    ScanNotes notes;
};

// Whether the text names a controller: an address it can have or a serial number.
bool IsDeviceOperand(const std::string& text);

// The number of a text of 1 to digits hexadecimal digits (a serial number
// has up to 8, a hardware word 4); nothing for any other text.
std::optional<std::uint32_t> ParseHexNumber(const std::string& text, std::size_t digits);

// Whether the text is a serial number: up to 8 hexadecimal digits.
bool IsSerialNumber(const std::string& text);

// Whether the operand is to be looked up in a scan (is not an address).
bool NamesBySerial(const std::string& operand);

// Scans once for the serial numbers; false, with the failure, when the scan failed.
bool ScanForSerials(WindowSeam& window, DeviceScan& scan, Failure& failure);

// As ResolveDevice, a serial number looked up in the scan given; absent,
// when given, is set when no controller answered with it.
std::optional<DeviceTarget> ResolveDeviceIn(const std::string& operand, const std::string& adapter,
                                            const DeviceScan& scan, Failure& failure, bool* absent = nullptr);

// The target's serial number: the scan's, or for a target given by its
// address the controller's own answer (empty when it gives none), so that
// what is kept under it (its Mem Specs) is found by it either way.
std::string SerialNumberOf(WindowSeam& window, const DeviceTarget& target, const RoundTripTrace& trace);

// The target with the serial number and hardware id a scan would have told,
// asked of the controller when the target lacks either; what it does not
// answer with stays empty.
DeviceTarget Identified(WindowSeam& window, DeviceTarget target, const RoundTripTrace& trace);

// Whether the text is four dotted numbers, each of them a byte.
bool IsDottedAddress(const std::string& text);

// Whether the text is a dotted IPv4 address a controller can have.
bool IsDeviceAddress(const std::string& text);
