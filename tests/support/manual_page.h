#pragma once
// Keeps a program's manual page in step with its --help text.

#include <map>
#include <set>
#include <string>
#include <vector>

// The options ("--name" and "-x") of the help text that the manual page
// resources/man/<program>.1 does not mention.
std::vector<std::string> OptionsMissingFromManualPage(const std::string& helpText, const std::string& program);

// The options the SYNOPSIS of resources/man/<program>.1 names for each
// command; the synopsis gives every command a line of its own, "program NAME ...".
std::map<std::string, std::set<std::string>> SynopsisOptions(const std::string& program);
// The options the page's OPTIONS section has an entry for.
std::set<std::string> OptionEntries(const std::string& program);
