#pragma once
// The FILE operand of zarvo: made absolute, as the window's file dialog
// gives it, since the build script runs in another folder.

#include <optional>
#include <string>

#include <wx/filename.h>

#include "cli/reporter.h"

wxFileName AbsoluteFile(const std::string& operand);

// Whether anything is at the path: a file, a folder, or a link, even one to nothing.
bool Taken(const wxFileName& file);

// For a C source whose build the script cannot carry (its name, the data
// folder or the include folder, empty: "pic32" in the working directory), or
// whose include folder is none: the build's failure, refused before anything
// is sent or written. Nothing for any other file.
std::optional<Failure> BuildRefusal(const wxFileName& file, const wxString& includeFolder);
