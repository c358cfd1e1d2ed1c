#pragma once
// The build script "build.bat" of a C source, in the build folder.

#include <wx/filename.h>

#include "macro_build/build_script_values.h"
#include "seam/window_seam.h"

// The script's values for the source and the folder of its headers (empty:
// "pic32" in the working directory). False, with the reason in the build
// pane, when a name holds what no batch script can carry.
bool ComposeBuildScript(WindowSeam& window, const wxFileName& source, const wxString& includeFolder, BuildScriptValues& values);

// Why the script cannot carry a build of the source with the build folder of
// now and that include folder; empty when it can, and values are then set.
wxString BuildScriptRefusal(const wxFileName& source, const wxString& includeFolder, BuildScriptValues& values);

// Sets appDataPath to the build folder and makes the folder, with its "obj",
// when missing: before the linker script is written into it.
void MakeBuildFolder();

// Writes the script into the build folder. A script that cannot be opened
// fails the build as one not prepared (UnpreparedBuild); one that cannot be
// written whole (a full disk) is a file error, given back after its box.
Outcome WriteBuildScript(WindowSeam& window, const BuildScriptValues& values);
