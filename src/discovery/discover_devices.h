#pragma once
// The network scan: one Discover broadcast into the subnet of every local
// adapter, and a fixed time of listening for the controllers' replies.

#include <functional>

#include "discovery/device_info.h"

// Receives each device at once, while the scan runs.
using DeviceSink = std::function<void(DeviceInfo&)>;

// How often the Discover goes out on each adapter.
constexpr unsigned DiscoverSends = 3;

// Probes the adapters from the last of the table to the first and hands
// each controller that answers to addDevice, once per adapter. Returns the
// number of devices handed over.
int DiscoverDevices(const DeviceSink& addDevice);
