#pragma once
// Serving a fleet: FILE is loaded once for all its controllers, a C source
// built once per distinct set of memory windows (controllers that report the
// same Mem Specs share one image), before the sessions start.

#include <optional>
#include <string>
#include <vector>

#include <wx/filename.h>

#include "cli/command_context.h"
#include "cli/fleet.h"

// The controllers the DEVICE operands from first on (after FILE) name, or, with --all,
// every controller the scan found (each once); nothing after reporting why
// not into code. Serial numbers among the operands are looked up in one
// scan; an operand that names no controller alone goes into unserved when
// given, and fails them all when not.
std::optional<std::vector<DeviceTarget>> FleetTargets(CommandContext& context, ExitCode& code,
                                                      std::vector<UnservedOperand>* unserved = nullptr,
                                                      std::size_t first = 1);

// The controllers FleetTargets gives, for the fleet: the operands that name
// none alone counted among its failures, and how many should be there told
// it (a roster's, --expect).
std::optional<std::vector<DeviceTarget>> ChooseFleet(CommandContext& context, Fleet& fleet, std::size_t first,
                                                     ExitCode& code);

// How a fleet ended: its exit code, and whether anything was sent at all
// (not when FILE did not load, or a C source did not build: reported).
struct FleetEnd {
    ExitCode code;
    bool sent;
};

// Serves every target by a session of the fleet.
FleetEnd ServeFleet(CommandContext& context, Fleet& fleet, const wxFileName& file,
                    const std::vector<DeviceTarget>& targets);
