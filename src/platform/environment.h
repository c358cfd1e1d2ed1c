#pragma once
// Setting a variable of the program's own environment, which its child
// processes inherit.

#include <string>

namespace platform {

// The bytes are kept as given (the system's narrow encoding); true when set.
bool SetEnvironmentValue(const std::string& name, const std::string& value);

}  // namespace platform
