#pragma once
// Making a controller the connected one for a command.

#include "cli/device_target.h"
#include "controller/zarvo.h"
#include "transfer/program_control.h"

// Replaces currentController by a controller at the target, with its own
// socket on the target's adapter, reporting to the window, its transfers and
// builds as given. False, with the failure, when no socket can be opened there.
bool ConnectTarget(WindowSeam& window, const DeviceTarget& target, const TransferOptions& transfer, const BuildInputs& build,
                   Failure& failure);
