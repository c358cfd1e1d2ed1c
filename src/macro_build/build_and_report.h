#pragma once
// A build as the user sees it: announced in the Build page, run, its log
// shown and its verdict written in colour.

#include <wx/filename.h>

#include "macro_build/batch_build.h"

// Builds the source with the build files prepare writes. Returns the build's
// result: 0 when the image is ready, BuildCancelled when the user cancelled
// it, anything else a failure.
int BuildAndReport(const wxFileName& source, const BuildPreparation& prepare);
