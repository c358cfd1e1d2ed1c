#pragma once
// The command line of zarvo: a command, its operands and its options.

#include <optional>
#include <string>
#include <vector>

#include "cli/fleet_choice.h"
#include "cli/macro_expectations.h"

// The most controllers --expect, --jobs, --canary and --max-failures count.
constexpr long MaxFleetCount = 100000;

// The most --attempts allows: each attempt may wait seconds for a silent controller.
constexpr int MaxDownloadAttempts = 10;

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
    bool quiet = false;              // results and errors only
    bool verbose = false;            // the build's commands, each request's round trip
    bool time = false;               // monitor: the time in front of every line
    bool csv = false;                // monitor --values: CSV
    bool raw = false;                // text from outside reaches the terminal as it came
    bool run = false;                // download, watch: start the macro after the download
    bool checksum = false;           // status: read each stored image back and digest it
    std::optional<double> seconds;   // --for: how long status --watch or monitor runs
    std::string adapter;             // --adapter: the local address to talk through
    std::string dataDir;             // --data-dir: the data folder instead of the user's
    std::optional<int> attempts;     // --attempts: how often a download may start (1: never again)
    std::string includeDir;          // --include: the folder of the macro's headers
    std::string like;                // --like: build for the controller with this serial number
    MacroExpectations expectations;  // test: --expect-text, --fail-text, --expect-register, --expect-float
    std::optional<double> timeout;   // test --timeout: how long the macro may run
    std::optional<int> expected;     // --expect: how many controllers --all should find
    std::string devicesFrom;         // --devices-from: the file that lists the DEVICEs, one a line
    std::string reportFile;          // --report: the file each operation's record is appended to
    FleetChoice choice;              // --subnet, --hardware, --exclude: which controllers --all serves
    std::optional<std::size_t> jobs;         // --jobs: the most controllers of a fleet in work at once
    std::optional<std::size_t> canary;       // --canary: how many are served first, alone
    std::optional<std::size_t> maxFailures;  // --max-failures: after how many failures no more start
};

// Reads the arguments after the program's name; false with the reason when
// they make no sense.
bool ParseCommandLine(const std::vector<std::string>& arguments, CliOptions& options, std::string& error);
