#pragma once
// Setting a variable of the program's own environment, which its child
// processes inherit.

#include <string>

namespace platform {

// The text is UTF-8 on Windows, the system's own bytes elsewhere, as the
// command line gives it; true when set.
bool SetEnvironmentValue(const std::string& name, const std::string& value);

}  // namespace platform
