#pragma once
// The one command line zarvo-cmd accepts, the one the loader gives the
// interpreter named by ComSpec:  /c""<script>" 2> "<log>""

#include <string>

namespace zarvo_cmd {

struct Invocation {
    std::string scriptPath;  // with '/' separators
    std::string logPath;     // empty: standard error stays where it is
};

// Parses the command-line text (the program's arguments joined by single
// blanks). False with a message in error for anything else.
bool ParseCommandLine(const std::string& text, Invocation& invocation, std::string& error);

}  // namespace zarvo_cmd
