#pragma once
// Reading and setting variables of the program's own environment, which its
// child processes inherit.

#include <optional>
#include <string>

namespace platform {

// The text is UTF-8 on Windows, the system's own bytes elsewhere, as the
// command line gives it; true when set.
bool SetEnvironmentValue(const std::string& name, const std::string& value);

// The variable's text in the same form, whatever the locale (the toolkit's
// own reading converts through the locale, and the C locale holds ASCII
// only); nothing when it is not set.
std::optional<std::string> EnvironmentValue(const std::string& name);

}  // namespace platform
