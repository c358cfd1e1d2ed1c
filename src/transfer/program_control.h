#pragma once
// Watching a controller and steering its macro: the status poll, run and
// stop, and the autorun setting.

#include <functional>

#include "link/controller_connection.h"
#include "seam/outcome.h"
#include "transfer/controller_status.h"

// How long a wait for a state of the controller lasts.
constexpr unsigned StatusTimeoutMilliseconds = 2000;
// How often the status is asked while waiting, as the window asks it.
constexpr unsigned StatusIntervalMilliseconds = 100;

// Takes in what the controller sent since the last poll into the status and,
// when askAgain, asks for its status once more. Refused when the controller
// refused to start its macro (the user was told), no response when this poll
// found it gone silent.
Outcome PollControllerStatus(const ControllerConnection& connection, ControllerStatus& status, bool askAgain);

// Any fresh status reply, whatever it shows.
inline bool AnyStatus(const ControllerStatus&) { return true; }

// Asks for the status at the window's pace, taking each reply the moment it
// lands, until a fresh reply shows the state reached asks for. No response
// when nothing came or the state was not reached in time; refused as the
// poll says.
Outcome AwaitControllerStatus(const ControllerConnection& connection, ControllerStatus& status,
                              const std::function<bool(const ControllerStatus&)>& reached);

// Asks the controller to start its macro (run) or to stop it.
void SendRunRequest(const ControllerConnection& connection, bool run);

// Asks the controller to switch its macro's autorun setting on or off.
void SendAutorunSetting(const ControllerConnection& connection, bool on);
