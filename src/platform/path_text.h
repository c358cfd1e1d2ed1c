#pragma once
// File paths cross the controller's operations as narrow text, UTF-8 on
// every platform and whatever the locale: the wide file calls of Windows take
// it back without loss (the ANSI code page cannot hold "макро.hnc" on a
// Western system), and on POSIX it is the file system's own bytes.

#include <string>

#include <wx/string.h>

namespace platform {

std::string NarrowPath(const wxString& path);
wxString WidePath(const std::string& path);

// Makes the toolkit's file calls name files in UTF-8 too (POSIX; Windows
// names them in UTF-16): every program calls it first, so that a file name
// outside ASCII opens under any locale, the C locale of a program that never
// sets one included.
void UseUtf8FileNames();

}  // namespace platform
