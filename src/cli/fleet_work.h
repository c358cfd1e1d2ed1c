#pragma once
// Commands that do the same with each of many controllers (status, run,
// stop, autorun, monitor): every controller that the DEVICE operands,
// --devices-from or --all name is served by a session of its own, all at
// once on the fleet's sessions, with the fleet's results and summary.

#include <cstddef>
#include <functional>
#include <string>

#include "cli/command_context.h"
#include "controller/zarvo.h"

// What the command does with one controller, on its session, once the
// controller has answered a status query. Its results go to the member's
// reporter; a failure it returns is reported as that controller's.
using ControllerWork = std::function<Outcome(CommandContext& member, Zarvo& session, const DeviceTarget& target)>;

struct FleetPrinting {
    std::string heading;    // text mode: the line above the results
    bool streamed = false;  // each result printed as it comes (monitor), not once every controller has ended
};

// Serves the controllers named from the DEVICE operand at first on, in
// address order; the first failure's exit code, or 0 when every one
// succeeded and none expected is missing.
ExitCode ServeEach(CommandContext& context, std::size_t first, const ControllerWork& work,
                   const FleetPrinting& printing = {});
