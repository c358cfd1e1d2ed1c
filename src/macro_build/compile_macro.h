#pragma once
// A build as the user sees it: announced in the Build page, run, its log
// shown and its verdict written in colour.

#include <wx/filename.h>

// Returns the build's result: 0 when the image is ready, BuildCancelled when
// the user cancelled it, anything else a failure.
int CompileMacro(wxFileName source);
