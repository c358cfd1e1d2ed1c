#pragma once
// Watching a controller and steering its macro: the status poll, run and
// stop, and the autorun setting.

#include "link/controller_connection.h"
#include "transfer/controller_status.h"

// Takes in what the controller sent since the last poll into the status and,
// when askAgain, asks for its status once more.
void PollControllerStatus(const ControllerConnection& connection, ControllerStatus& status, bool askAgain);

// Asks the controller to start its macro (run) or to stop it.
void SendRunRequest(const ControllerConnection& connection, bool run);

// Asks the controller to switch its macro's autorun setting on or off.
void SendAutorunSetting(const ControllerConnection& connection, bool on);
