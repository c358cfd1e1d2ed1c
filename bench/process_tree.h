#pragma once
// A program and every process it starts, watched from /proc while it runs
// (Linux): how many processes it took and the most memory they held at once.

#include <sys/types.h>

#include <atomic>
#include <cstdint>
#include <set>
#include <thread>

struct TreeUse {
    std::size_t processes = 0;   // the program and each process started under it, counted once
    std::uint64_t peakBytes = 0; // the most resident memory of them all at once
};

class ProcessTreeWatch {
public:
    // Samples the tree of the process every few milliseconds from now on.
    explicit ProcessTreeWatch(pid_t root);
    ~ProcessTreeWatch();
    ProcessTreeWatch(const ProcessTreeWatch&) = delete;
    ProcessTreeWatch& operator=(const ProcessTreeWatch&) = delete;

    // Ends the watch: what was seen while the program ran.
    TreeUse Stop();

private:
    void Sample();

    const pid_t root_;
    std::set<pid_t> seen_;
    std::uint64_t peakBytes_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};
