#pragma once
// Keeps a program's manual page in step with its --help text.

#include <string>
#include <vector>

// The options ("--name" and "-x") of the help text that the manual page
// resources/man/<program>.1 does not mention.
std::vector<std::string> OptionsMissingFromManualPage(const std::string& helpText, const std::string& program);
