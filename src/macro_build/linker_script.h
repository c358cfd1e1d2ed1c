#pragma once
// The processor-definitions linker script "pic32procdefs.ld": fixed text with
// the macro's program and data windows filled in.

#include <string>

#include <wx/string.h>

#include "seam/window_seam.h"

// The whole file: 46 lines, LF only, no final line feed. The four texts are
// the regions' hexadecimal values without "0x".
std::string LinkerScriptText(const wxString& programOrigin, const wxString& programLength, const wxString& dataOrigin,
                             const wxString& dataLength);

// Writes the file into the build folder. When it cannot be opened or
// written, no file is left there (an earlier build's, of other memory
// windows, included) and the file error comes back after its box.
Outcome WriteLinkerScriptFile(WindowSeam& window, const wxString& programOrigin, const wxString& programLength,
                              const wxString& dataOrigin, const wxString& dataLength);
