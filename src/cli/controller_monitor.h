#pragma once
// Following one controller: its text messages as lines, and with --values
// its values whenever they change, polled as the window's monitor polls it.

#include <functional>
#include <string>

#include "cli/command_context.h"
#include "controller/zarvo.h"

// Shows the controller's messages, and with --values its values, for as
// long as going says so; labelled: each line starts with its address. A
// failure when it ends while the controller has stopped answering.
Outcome MonitorController(CommandContext& context, Zarvo& controller, const std::string& address, bool labelled,
                          const std::function<bool()>& going);
