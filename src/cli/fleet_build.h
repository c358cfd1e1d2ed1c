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

// The controllers the DEVICE operands after FILE name, or, with --all,
// every controller the scan found (each once); nothing after reporting why
// not into code.
std::optional<std::vector<DeviceTarget>> FleetTargets(CommandContext& context, ExitCode& code);

// Serves every target by a child "zarvo COMMAND FILE DEVICE" and gives the
// fleet's exit code. Nothing, with nothing sent, when FILE is a C source
// that did not build (its log reported).
std::optional<ExitCode> ServeFleet(CommandContext& context, const std::string& command, const wxFileName& file,
                                   const std::vector<DeviceTarget>& targets);
