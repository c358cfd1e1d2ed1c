#pragma once
// The download of the loaded macro image into a controller's flash.

#include "link/controller_connection.h"

// How often a download may start from DownloadStart when an acknowledgement
// does not come: what a user repeating the command would send.
constexpr int DefaultDownloadAttempts = 3;
// Process-wide; 1 never starts again.
extern int downloadAttempts;

// Stops the controller's macro and sends the image block by block, each
// acknowledged before the next; a silence after an acknowledged start sends
// it all again, up to downloadAttempts in all. Done once the controller took
// the end of the download; otherwise the user has been told why it stopped.
Outcome SendImage(const ControllerConnection& connection);
