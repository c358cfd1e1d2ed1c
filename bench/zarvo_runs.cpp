/*
 * Starts zarvo as a child process, collects its output and measures wall time from before the
 * start until after the wait. TimedZarvo reduces such a run to one number, negative on failure.
 * TimePair calls two timing functions in turn, gives up at a negative number and otherwise
 * condenses each series with SpreadOf.
 */
#include "zarvo_runs.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "platform/piped_child.h"

ZarvoRun RunZarvo(const std::vector<std::string>& arguments,
                  const std::function<void(unsigned long processId)>& started) {
    std::vector<std::string> command = {std::string(ZARVO_BIN_DIR) + "/zarvo"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    ZarvoRun run;
    const auto start = std::chrono::steady_clock::now();
    platform::PipedChild zarvo;
    std::string error;
    if (!zarvo.Start(command, error, platform::ChildInput::Empty, platform::ChildErrors::WithOutput)) {
        // exitCode keeps its initial -1 here, so TimedZarvo prints this message and reports a
        // failed run.
        run.output.push_back("cannot start zarvo: " + error);
        return run;
    }
    if (started) started(zarvo.ProcessId());
    // Drained before Wait: a child blocked on a full pipe would never exit.
    std::string line;
    while (zarvo.ReadLine(line)) run.output.push_back(line);
    run.exitCode = zarvo.Wait();
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return run;
}

double TimedZarvo(const std::vector<std::string>& arguments) {
    const ZarvoRun run = RunZarvo(arguments);
    if (run.exitCode == 0) return run.seconds;
    std::fprintf(stderr, "zarvo %s ended with %d:\n", arguments.empty() ? "" : arguments[0].c_str(), run.exitCode);
    for (const std::string& line : run.output) std::fprintf(stderr, "  %s\n", line.c_str());
    return -1;
}

Spread SpreadOf(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    // An even count takes the upper middle: of four values, index 2, the third smallest.
    return {values.front(), values[values.size() / 2], values.back()};
}

void PrintSpread(const char* label, const Spread& spread) {
    std::printf("%-27s%.3f s (%.3f to %.3f)\n", label, spread.median, spread.min, spread.max);
}

bool TimePair(int repetitions, const TimedRun& first, const TimedRun& second, Spread& firstSpread,
              Spread& secondSpread) {
    std::vector<double> firstTimes;
    std::vector<double> secondTimes;
    for (int round = 0; round < repetitions; ++round) {
        firstTimes.push_back(first());
        secondTimes.push_back(second());
        // Checked once both have run; on failure the caller's spreads stay untouched, even after
        // good rounds.
        if (firstTimes.back() < 0 || secondTimes.back() < 0) return false;
    }
    firstSpread = SpreadOf(firstTimes);
    secondSpread = SpreadOf(secondTimes);
    return true;
}
