#pragma once
// A build as the user sees it: announced in the Build page, run, its log
// shown and its verdict written in colour.

#include <functional>
#include <optional>

#include <wx/filename.h>

#include "macro_build/batch_build.h"
#include "macro_build/memory_use.h"
#include "seam/window_seam.h"

// The memory windows the build was linked for, asked once it succeeded;
// none when the controller reported none.
using LinkedWindows = std::function<std::optional<MemoryMap>()>;

// Builds the source with the build files prepare writes; a successful build
// ends its log with the memory the macro takes of the linked windows.
// Returns what the build came to (RunBatchBuild); cancelled too when the
// user cancelled the wait for the build folder.
Outcome BuildAndReport(WindowSeam& window, const wxFileName& source, const BuildPreparation& prepare,
                       const LinkedWindows& linkedWindows);
