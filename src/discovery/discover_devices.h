#pragma once
// The network scan: one Discover broadcast into the subnet of every local
// adapter, and a fixed time of listening for the controllers' replies.

#include <functional>

#include "discovery/device_info.h"

// Receives each device at once, while the scan runs.
using DeviceSink = std::function<void(DeviceInfo&)>;

// Polls per adapter; a scan lasts as long as its polls, whatever answers.
constexpr int DiscoveryPolls = 100;

// Probes the adapters from the last of the table to the first and hands
// every reply to addDevice. Returns the number of polls made.
int DiscoverDevices(const DeviceSink& addDevice);
