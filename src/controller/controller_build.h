#pragma once
// The build of a C macro for a controller: its build files are written with
// the controller's memory windows.

#include <string>

#include <wx/filename.h>
#include <wx/string.h>

#include "macro_build/batch_build.h"
#include "seam/outcome.h"
#include "seam/window_seam.h"

class Zarvo;

// What a build of a C source gave: the image file's path, or an empty path
// and what the failed build came to (it has told the user why).
struct BuiltImage {
    wxString path;
    Outcome outcome;
};

// Has the controller write the build files for the source; says so in the
// window when there is no controller or no script.
BuildPreparation BuildFilesFor(WindowSeam& window, Zarvo* controller, const wxFileName& source);

// Builds the source for the controller and reports it in the window's Build
// page; gives back what the build came to (RunBatchBuild).
Outcome CompileMacroFor(WindowSeam& window, Zarvo* controller, const wxFileName& source);
// The same for the connected controller, as the window's number for it (BuildResultOf).
int CompileMacro(WindowSeam& window, wxFileName source);

// Builds the C source for the controller and gives the compiled image's
// path; an empty path and the build's outcome when it failed, after saying
// so in the Build page of the controller's window.
BuiltImage BuildImageOf(Zarvo& controller, const wxFileName& source);
