#pragma once
// One controller found by a scan: five narrow texts in the order of the
// device list's columns.

#include <array>
#include <string>

enum DeviceInfoText {
    IpAddressText,
    HardwareText,
    SerialNumberText,
    FirmwareText,
    AdapterIpText,
    DeviceInfoTextCount,
};

struct DeviceInfo {
    std::array<std::string, DeviceInfoTextCount> texts;
};
