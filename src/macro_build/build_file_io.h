#pragma once
// The build's own files: written whole as narrow bytes, and read from the
// start up to a limit. Failures are the caller's to report, so the toolkit's
// log stays quiet.

#include <cstddef>
#include <string>

#include <wx/string.h>

// Creates or replaces the file. False when it cannot be opened; the write
// itself is not checked.
bool WriteBuildFile(const wxString& path, const std::string& bytes);

// Appends at most maxBytes of the file from the offset on (what is there
// now; the file may still grow); false when it cannot be opened.
bool AppendFileBytes(const wxString& path, std::size_t offset, std::size_t maxBytes, std::string& text);
