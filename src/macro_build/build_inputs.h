#pragma once
// What one session's builds are made from, beside the source: where the
// memory windows come from, and the folder of the macro's headers.

#include <optional>

#include <wx/string.h>

#include "macro_build/mem_specs.h"

struct BuildInputs {
    // The Mem Specs a build takes instead of asking the controller (a build
    // without one); none: asked of the controller, and kept.
    std::optional<MemSpecsReply> offlineMemSpecs;
    // The folder of the macro's headers; empty: "pic32" in the working
    // directory, where the window finds them.
    wxString includeFolder;
};
