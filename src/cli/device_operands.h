#pragma once
// How a command is told which controllers to serve: DEVICE operands,
// --devices-from FILE or --all, in exactly one of these ways.

#include <cstddef>
#include <string>

#include "cli/cli_options.h"

// The usage error when the DEVICE operands (those from first on),
// --devices-from and --all do not name the controllers in exactly one way:
// what the command needs, said after before ("status needs "); empty when
// they do.
std::string DeviceNamingMisfit(const CliOptions& options, std::size_t first, const std::string& before);

// Whether they name one controller alone: one DEVICE operand, neither
// --devices-from nor --all. Such a controller is served as it always was,
// without a fleet's summary.
bool NamesOneDevice(const CliOptions& options, std::size_t first);
