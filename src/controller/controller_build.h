#pragma once
// The build of a C macro for the connected controller: its build files are
// written with the controller's memory windows.

#include <string>

#include <wx/filename.h>
#include <wx/string.h>

#include "macro_build/batch_build.h"
#include "transfer/macro_image.h"

// Has the connected controller write the build files for the source; says
// so when there is no controller or no script.
BuildPreparation BuildFilesFor(const wxFileName& source);

// Builds the source for the connected controller and reports it in the
// Build page. Returns 0 when the image is ready, BuildCancelled when the user
// cancelled it, anything else a failure.
int CompileMacro(wxFileName source);

// The image already built from the C source about to be loaded (a fleet
// builds once for many controllers); empty: the load builds it.
extern wxString prebuiltImagePath;

// Builds the C source, unless it was built already, and gives the compiled
// image's path; an empty path and the build's outcome when it failed, after
// saying so in the Build page.
BuiltImage BuildImageOf(const wxFileName& source);
