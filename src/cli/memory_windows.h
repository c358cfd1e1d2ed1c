#pragma once
// The memory windows a C macro is built for: those a controller reports, or
// those kept in the data folder from the controllers met before.

#include <optional>
#include <string>

#include "cli/device_target.h"
#include "macro_build/mem_specs.h"

// The controller's Mem Specs, asked through a socket on its adapter and
// kept under its serial number, its round trips told to the trace and its
// boxes to the window; nothing without an understood reply.
std::optional<MemSpecsReply> AskMemSpecs(WindowSeam& window, const DeviceTarget& target, const RoundTripTrace& trace);

// The kept Mem Specs of the controller with the serial number (of the one
// met last when it is empty); nothing, with the failure, when none are kept.
std::optional<MemSpecsReply> KeptLayout(const std::string& serialNumber, Failure& failure);
