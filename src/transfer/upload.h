#pragma once
// The upload of a controller's stored macro into a file.

#include <wx/filename.h>

#include "link/controller_connection.h"
#include "transfer/controller_status.h"

// Reads the stored macro back and writes it into the file, or its C source
// into the .c file beside it. The status tells the macro's size when a reply
// has come. Done when the file holds the macro; otherwise the user has been
// told why nothing was written.
Outcome UploadImage(const ControllerConnection& connection, const ControllerStatus& status, const wxFileName& file);
