#pragma once
// The system's own words for why a call failed, for messages such as
// "Error writing file NAME (No space left on device)".

#include <string>

namespace platform {

// For the last failed call of this thread (errno; GetLastError on Windows).
std::string LastSystemErrorText();

#ifdef _WIN32
// For an error code of the Windows API.
std::string SystemErrorText(unsigned long code);
#endif

}  // namespace platform
