#pragma once
// File paths cross the controller's operations as narrow text. On Windows
// that text is UTF-8, which the wide file calls take back without loss (the
// ANSI code page cannot hold "макро.hnc" on a Western system); on POSIX it is
// the locale's multibyte text, the file system's own bytes.

#include <string>

#include <wx/string.h>

namespace platform {

std::string NarrowPath(const wxString& path);
wxString WidePath(const std::string& path);

}  // namespace platform
