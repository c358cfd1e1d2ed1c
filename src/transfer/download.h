#pragma once
// The download of the loaded macro image into a controller's flash.

#include "link/controller_connection.h"

// Stops the controller's macro and sends the image block by block, each
// acknowledged before the next. True once the controller took the end of
// the download; otherwise the user has been told why it stopped.
bool SendImage(const ControllerConnection& connection);
