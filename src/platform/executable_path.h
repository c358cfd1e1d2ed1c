#pragma once
// The running program's own file, and text in the form the Windows calls take.

#include <string>

namespace platform {

// The full path of the running program, in the system's narrow encoding;
// empty when the system does not tell.
std::string ExecutablePath();

#ifdef _WIN32
// Narrow text in the system's ANSI code page as wide text.
std::wstring Widened(const std::string& text);
#endif

}  // namespace platform
