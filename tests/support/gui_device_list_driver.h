#pragma once
// Drives the device list window through its real modal loop: steps posted
// with CallAfter run inside that loop, one after the other.

#include <functional>
#include <vector>

#include "app/device_list_frame.h"

// A step returns true when done; a step that returns false runs again a
// little later (for input the X server delivers later), for up to 5 seconds.
using DeviceListStep = std::function<bool(DeviceListFrame&)>;

// Queues the steps for the device list window that opens next. When they
// are done and the window is still open, the test fails and the window is
// ended with wxID_ABORT, so that no test hangs in the modal loop.
void WhenDeviceListOpens(std::vector<DeviceListStep> steps);
