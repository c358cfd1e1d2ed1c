#pragma once
// Windows hands a child one command line, which its C runtime splits back
// into arguments; each argument is quoted so that it comes back as it was.

#ifdef _WIN32
#include <string>

namespace platform {

std::wstring QuotedArgument(const std::wstring& argument);

}  // namespace platform
#endif
