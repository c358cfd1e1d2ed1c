#pragma once
// The download of the loaded macro image into a controller's flash.

#include "link/controller_connection.h"
#include "transfer/macro_image.h"

// Stops the controller's macro and sends the image block by block, each
// acknowledged before the next; a silence after an acknowledged start sends
// it all again, up to attempts in all (1 never starts again). Done once the
// controller took the end of the download; otherwise the user has been told
// why it stopped.
Outcome SendImage(const ControllerConnection& connection, const MacroImage& image, int attempts);
