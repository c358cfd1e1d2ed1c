#pragma once
// The four values of the build script, taken from the source's name, the
// build folder and the include folder (or the working directory), and turned
// into narrow text.

#include <wx/filename.h>
#include <wx/string.h>

#include "macro_build/build_script_text.h"

// The values for the source, the build folder and the folder of its headers
// (empty: "pic32" in the working directory). False, with the reason in
// problem, when a value holds what the script's interpreter, or a program it
// runs, would read as anything but one path on this platform: a double
// quote, a control character, a character the interpreter gives a meaning of
// its own (a backslash on POSIX, '!' and '%' on Windows), a ".." that climbs
// out of a folder; in the build folder also a character that splits the
// search path or the linker's options, or '%', which the linker replaces in
// a file name; or one that has no form in the narrow code page. The reason
// names the value's role (and the folder when it is no part of the source's
// path) and what it holds.
bool ComposeBuildScriptValues(const wxFileName& source, const wxString& buildFolder, const wxString& includeFolder,
                              const wxString& workingDirectory, BuildScriptValues& values, wxString& problem);
