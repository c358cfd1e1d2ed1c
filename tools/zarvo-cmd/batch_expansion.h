#pragma once
// Expansion of a script line as the interpreter reads it: %name% becomes the
// variable's value (nothing when it is not set), %% becomes one percent sign.

#include <functional>
#include <string>

namespace zarvo_cmd {

using VariableLookup = std::function<std::string(const std::string& name)>;

// False with a message in error for the forms zarvo-cmd does not support:
// batch parameters (%0 to %9, %*, %~...), substrings and substitutions
// (%name:...%) and an unmatched percent sign.
bool ExpandVariables(const std::string& line, const VariableLookup& valueOf, std::string& expanded,
                     std::string& error);

}  // namespace zarvo_cmd
