#pragma once
// The simulated controller that zarvo test starts for itself: zarvo-sim from
// the program's own folder, on a loopback address of this process alone, at
// the memory windows the macro is built for. It never outlives the command:
// it is ended with the object, by Stop on an interruption, and by itself
// when the command ends any other way (its input, a pipe of ours, ends).

#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "macro_build/mem_specs.h"
#include "platform/piped_child.h"

class TestSimulator {
public:
    TestSimulator() = default;
    ~TestSimulator() { Stop(); }
    TestSimulator(const TestSimulator&) = delete;
    TestSimulator& operator=(const TestSimulator&) = delete;

    // Starts it with those memory windows (none: its own) and waits until it
    // listens. False with the reason, in its own words when it gave any.
    bool Start(const std::optional<MemSpecsReply>& windows, std::string& error);
    // Ends it and waits for it; nothing when it is not running.
    void Stop();

    const std::string& Address() const { return address_; }
    unsigned long ProcessId() const { return processId_; }
    // Whether it has ended by itself: its output closed.
    bool Ended() const;
    // The lines it wrote since it listened and the last call.
    std::vector<std::string> TakeLines();

private:
    void ReadOutput();

    platform::PipedChild child_;
    std::thread reader_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> lines_;
    bool listening_ = false;
    bool ended_ = false;
    std::string address_;
    unsigned long processId_ = 0;
};
