#pragma once
// A load in order: a C source is built first, and the image it built is
// loaded with the source attached; any other file is loaded as it is.

#include <functional>
#include <string>

#include <wx/filename.h>

#include "controller/controller_build.h"
#include "transfer/macro_image.h"

// Builds a C source for the load (a session builds it for its controller).
using SourceBuild = std::function<BuiltImage(const wxFileName& source)>;

// Reads the macro file into the image and shows it in the window's program box; a C
// source is built by build and carried in the image's source block. Anything
// but Done comes after telling the user why nothing was loaded.
Outcome LoadMacroInto(WindowSeam& window, MacroImage& image, const std::string& path, const SourceBuild& build);
