#pragma once
// Where builds happen: the per-user data folder the main window finds at
// start, and the build folder below it.

#include <wx/filename.h>
#include <wx/string.h>

// The per-user application data folder (the toolkit's user data directory).
extern wxString userDataDir;
// The build folder, userDataDir followed by "\Zarvo"; empty until the first build.
extern wxString appDataPath;

// The build folder for the current userDataDir, with the platform's separator.
wxString BuildFolder();

// Where a build leaves the image of the C source: obj/NAME.hnc in the build folder.
wxString BuiltImagePath(const wxFileName& source);
