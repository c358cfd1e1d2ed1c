#pragma once
// The comparison of a controller's stored macro with the loaded image.

#include "link/controller_connection.h"

// Reads the controller's copy back block by block and compares it with the
// loaded image (macroImageLength must not be 0). Done when they match;
// otherwise the user has been told where they differ or why no copy came.
Outcome VerifyImage(const ControllerConnection& connection);
