#pragma once
// Serving a fleet: a C source for several controllers is built once per
// distinct set of memory windows (controllers that report the same Mem
// Specs share one image) before the downloads start in parallel, each by a
// child zarvo that takes its image.

#include <optional>
#include <string>
#include <vector>

#include <wx/filename.h>

#include "cli/command_context.h"
#include "cli/fleet.h"

// The controllers the DEVICE operands after FILE name, or, with --all,
// every controller the scan found (each once); nothing after reporting why
// not into code. With --all, the fleet that will serve them, when given,
// gets a child going for each controller as the scan hears it. Serial
// numbers among the operands are looked up in one scan; an operand that names
// no controller alone goes into unserved when given, and fails them all when not.
std::optional<std::vector<DeviceTarget>> FleetTargets(CommandContext& context, ExitCode& code,
                                                      Fleet* fleet = nullptr,
                                                      std::vector<UnservedOperand>* unserved = nullptr);

// How serving a fleet ended: its exit code, and whether anything was sent.
struct FleetEnd {
    ExitCode code = ExitCode::Done;
    bool sent = true;  // false when FILE is a C source that did not build (its log and failure reported)
};

// Serves every target by a child of the fleet.
FleetEnd ServeFleet(CommandContext& context, Fleet& fleet, const wxFileName& file,
                                   const std::vector<DeviceTarget>& targets);
