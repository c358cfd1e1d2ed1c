#pragma once
// Real programs run from tests: ip, and zarvo-sim as a background process.

#include <string>
#include <sys/types.h>
#include <vector>

// Runs the program to its end; true when it exits with 0. Its output
// (stdout and stderr) is stored when asked.
bool RunProgram(const std::vector<std::string>& argv, std::string* output = nullptr);

// A program running in the background until the object goes (SIGTERM, then wait).
class BackgroundProgram {
public:
    // Starts it and waits until a line of its stderr holds readyText; Problem()
    // tells why when it exits or stays silent instead.
    BackgroundProgram(const std::vector<std::string>& argv, const std::string& readyText);
    ~BackgroundProgram();
    BackgroundProgram(const BackgroundProgram&) = delete;
    BackgroundProgram& operator=(const BackgroundProgram&) = delete;

    const std::string& Problem() const { return problem_; }

private:
    pid_t pid_ = -1;
    int stderr_ = -1;
    std::string problem_;
};
