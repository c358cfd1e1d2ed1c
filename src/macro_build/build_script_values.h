#pragma once
// The four values of the build script, taken from the source's name, the
// build folder and the include folder, and turned into narrow text.

#include <wx/filename.h>
#include <wx/string.h>

#include "macro_build/build_script_text.h"

// False, with a line for the build pane in problem, when a value holds a
// character no batch script can carry (a double quote, a line break or
// another control character) or one that has no form in the narrow code page.
bool ComposeBuildScriptValues(const wxFileName& source, const wxString& buildFolder, const wxString& includeFolder,
                              BuildScriptValues& values, wxString& problem);
