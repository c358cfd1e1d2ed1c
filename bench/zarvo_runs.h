#pragma once
// zarvo run as a child of a benchmark, and the spread of its wall times:
// what every benchmark of the command line times.

#include <functional>
#include <string>
#include <vector>

// How one run of zarvo ended.
struct ZarvoRun {
    int exitCode = -1;
    double seconds = 0;               // wall time, start to end
    std::vector<std::string> output;  // standard output and error, line by line
};

// Runs zarvo from the build's bin folder with the arguments to its end;
// started is called with its process id once it runs.
ZarvoRun RunZarvo(const std::vector<std::string>& arguments,
                  const std::function<void(unsigned long processId)>& started = nullptr);

// The wall time of a run that ended with 0; negative, with its output on
// standard error, when it failed.
double TimedZarvo(const std::vector<std::string>& arguments);

// The wall times of one command line's runs.
struct Spread {
    double min = 0;
    double median = 0;
    double max = 0;
};

Spread SpreadOf(std::vector<double> values);

// "0.938 s (0.925 to 0.951)": the median, and the fastest and slowest run.
void PrintSpread(const char* label, const Spread& spread);

// A timed run: its seconds, or a negative value when it failed.
using TimedRun = std::function<double()>;

// Times two runs in turns, so that both see the same machine; false when
// one of them failed.
bool TimePair(int repetitions, const TimedRun& first, const TimedRun& second, Spread& firstSpread,
              Spread& secondSpread);
