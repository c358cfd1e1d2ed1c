#pragma once
// A Discover sent to one controller alone, for a controller the user named
// by its address: its answer tells what a scan would have, the serial
// number above all, under which what is kept of a controller is found.

#include <optional>
#include <string>

#include "discovery/device_info.h"
#include "seam/window_seam.h"
#include "link/round_trip_trace.h"

// The controller at the dotted address, asked through a socket of its own
// on the adapter, its round trips told to the trace; nothing when no answer
// naming that address came. The window is kept alive while it waits.
std::optional<DeviceInfo> AskDevice(WindowSeam& window, const std::string& address, const std::string& adapter,
                                    const RoundTripTrace& trace);
