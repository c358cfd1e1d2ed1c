#pragma once
// Serving several controllers at once: one child zarvo per controller, run
// in parallel, each with its progress bar, and a summary at the end.

#include <vector>

#include "cli/command_context.h"

// Runs the command (download or verify) of the file on every target in a
// child process of its own. Returns 0 when all succeeded, else the exit code
// of the first target (in the given order) that failed.
ExitCode RunFleet(CommandContext& context, const std::string& file, const std::vector<DeviceTarget>& targets);
