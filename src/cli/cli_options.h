#pragma once
// The command line of zarvo: a command, its operands and its options.

#include <optional>
#include <string>
#include <vector>

struct CliOptions {
    std::string command;                // empty when none was given
    std::vector<std::string> operands;  // files, devices, on|off
    bool json = false;
    bool force = false;
    bool watch = false;
    bool values = false;
    bool all = false;
    bool help = false;
    bool version = false;
    bool report = false;             // a child of zarvo: speak the line protocol
    bool quiet = false;              // results and errors only
    bool verbose = false;            // the build's commands, each request's round trip
    bool time = false;               // monitor: the time in front of every line
    bool csv = false;                // monitor --values: CSV
    bool run = false;                // download, watch: start the macro after the download
    bool built = false;              // a child of zarvo watch: the C source's image is built already
    std::optional<double> seconds;   // --for: how long status --watch or monitor runs
    std::string adapter;             // --adapter: the local address to talk through
    std::string dataDir;             // --data-dir: the data folder instead of the user's
};

// Reads the arguments after the program's name; false with the reason when
// they make no sense.
bool ParseCommandLine(const std::vector<std::string>& arguments, CliOptions& options, std::string& error);
