#pragma once
// The running program's own file, and text in the form the Windows calls take.

#include <string>

namespace platform {

// The full path of the running program as narrow text (UTF-8 on Windows);
// empty when the system does not tell.
std::string ExecutablePath();

#ifdef _WIN32
// Narrow text as wide text. The program keeps narrow text on Windows as
// UTF-8, which holds every path (the ANSI code page does not).
std::wstring Widened(const std::string& text);
#endif

}  // namespace platform
