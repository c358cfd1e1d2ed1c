#pragma once
// The network scan: a Discover broadcast into the subnet of every local
// adapter, and one fixed time of listening for the controllers' replies on
// all of them at once.

#include <functional>
#include <string>
#include <vector>

#include "discovery/device_info.h"
#include "seam/window_seam.h"
#include "seam/outcome.h"

// Receives each device, once the listening is over.
using DeviceSink = std::function<void(DeviceInfo&)>;

// How often the Discover goes out on each adapter in a round.
constexpr unsigned DiscoverSends = 3;
// The most rounds of a scan: a round that lost replies (the receive queue
// overflowed) is followed by another, until one loses none.
constexpr unsigned MaxScanRounds = 4;
// The most controllers one scan lists, over all adapters: a flood of
// replies cannot grow the list, or a command for all of them, without end.
constexpr std::size_t MaxScanDevices = 4096;

// What a scan left out, for the user to be told.
struct ScanNotes {
    std::vector<std::string> unscannedAdapters;  // dotted addresses of the adapters beyond the table
    std::size_t devicesLeftOut = 0;              // controllers heard beyond MaxScanDevices
    std::size_t lostReplies = 0;                 // replies the last round lost: controllers may be missing
};

// Probes every adapter of the table and hands each controller that answered
// to addDevice, once per adapter: adapter by adapter from the last of the
// table to the first, in the order the replies were read; at most
// MaxScanDevices of them. A round that lost replies is followed by another,
// at most MaxScanRounds in all. Done when the scan ran, whether or not anything
// answered; no response, after telling the user, when the system has no
// adapter to scan. What the scan left out is stored in notes when asked.
// The window is kept alive while the scan listens.
Outcome DiscoverDevices(WindowSeam& window, const DeviceSink& addDevice, ScanNotes* notes = nullptr);

// The notice that names the adapters a scan left out.
std::string UnscannedAdaptersNotice(const std::vector<std::string>& adapters);
// What a scan says when its last round still lost replies.
std::string LostRepliesNotice(std::size_t lostReplies);
// The notice that tells of controllers beyond the scan's list.
std::string DevicesLeftOutNotice(std::size_t devicesLeftOut);
