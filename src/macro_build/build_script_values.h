#pragma once
// The four values of the build script, taken from the source's name, the
// build folder and the working directory, and turned into narrow text.

#include <wx/filename.h>
#include <wx/string.h>

#include "macro_build/build_script_text.h"

// The folder of the macro's headers; empty: "pic32" in the working
// directory, where the window finds them.
extern wxString macroIncludeFolder;

// False, with a line for the build pane in problem, when a value holds a
// character no batch script can carry (a double quote, a line break or
// another control character) or one that has no form in the narrow code page.
bool ComposeBuildScriptValues(const wxFileName& source, const wxString& buildFolder, const wxString& workingDirectory,
                              BuildScriptValues& values, wxString& problem);
