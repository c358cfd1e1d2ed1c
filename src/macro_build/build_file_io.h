#pragma once
// The build's own files: written whole as narrow bytes, and read from the
// start up to a limit. Failures are the caller's to report, so the toolkit's
// log stays quiet.

#include <cstddef>
#include <string>

#include <wx/string.h>

#include "platform/whole_file.h"
#include "seam/outcome.h"

// Creates or replaces the file, whole or not at all.
platform::FileWriteOutcome WriteBuildFile(const wxString& path, const std::string& bytes);

// The message box for a build file that could not be written: the one for a
// file that cannot be opened, or the system's words for a write that failed.
Outcome BuildFileError(const wxString& path, const platform::FileWriteOutcome& written);

// Appends at most maxBytes of the file from the offset on (what is there
// now; the file may still grow); false when it cannot be opened.
bool AppendFileBytes(const wxString& path, std::size_t offset, std::size_t maxBytes, std::string& text);
