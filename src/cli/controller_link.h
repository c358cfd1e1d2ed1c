#pragma once
// Making a controller the connected one, and waiting for what its status
// replies report.

#include <functional>

#include "cli/device_target.h"
#include "cli/terminal_window.h"
#include "controller/zarvo.h"

// How long a command waits for the controller to report what it asked for.
constexpr unsigned StatusTimeoutMilliseconds = 2000;
// How often the status is asked while waiting, and while watching.
constexpr unsigned StatusIntervalMilliseconds = 100;

// Replaces currentController by a controller at the target, with its own
// socket on the target's adapter. False, with the failure, when no socket
// can be opened there.
bool ConnectTarget(const DeviceTarget& target, Failure& failure);

// Polls the status until a fresh status reply shows the state the test asks
// for. False, with the failure, on a silence, on a failure the core
// reported meanwhile (a refused start), or when the time passes.
bool AwaitStatus(TerminalWindow& window, const std::function<bool(const Zarvo&)>& reached, Failure& failure);
