#pragma once
// Finding a program the way the script names it and running it to its end.

#include <string>
#include <vector>

namespace zarvo_cmd {

// The file that runs for a program name: a name with a '/' is taken as it
// stands, any other is looked for in each folder of the search path. In each
// place the name as written is tried first, then without ".exe". Empty when
// no executable file fits.
std::string FindProgram(const std::string& name, const std::vector<std::string>& searchPath);

struct ProgramOutcome {
    bool started = false;
    int exitCode = 0;      // when started: the exit status, or 128 + the signal that ended it
    int signal = 0;        // when started: the signal that ended it, or 0
    int startError = 0;    // when not started: the errno of the failed start
};

// Starts the program with the arguments (the first is its name as written)
// and the environment, in the current folder with the standard streams of
// zarvo-cmd, and waits for it however long it takes.
ProgramOutcome RunProgram(const std::string& file, const std::vector<std::string>& arguments,
                          const std::vector<std::string>& environment);

}  // namespace zarvo_cmd
