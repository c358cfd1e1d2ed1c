#pragma once
// A C macro running on the simulated controller. Its processor runs on a
// thread of its own, so the controller answers the workstation whatever the
// macro does; the firmware's services answer the macro's calls there, in
// real time: a sleeping macro waits on a condition, costing no processor
// time. A stop request is the macro's to honour; one that has not ended
// after the grace period is ended.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "debug_values.h"
#include "macro_machine.h"

class MacroRunner {
public:
    // Takes each text the controller sends while the macro runs (the
    // macro's own, and the one that says how it ended), on the macro's thread.
    using TextSink = std::function<void(const std::string&)>;

    // Starts the macro at once.
    MacroRunner(const std::vector<std::uint8_t>& image, const MemSpecsSettings& windows,
                std::chrono::milliseconds stopGrace, TextSink sink);
    // Ends a macro still running at once, without a word.
    ~MacroRunner();
    MacroRunner(const MacroRunner&) = delete;
    MacroRunner& operator=(const MacroRunner&) = delete;

    bool Running() const;
    DebugValues Values() const;
    // Asks the macro to stop; it is ended when it has not after the grace period.
    void RequestStop();

private:
    void RunMacro();
    // Ends the macro once the grace period after a stop request has passed.
    void Watch();
    std::uint32_t Answer(const FirmwareCall& call);
    void Send(const std::string& text);

    const std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
    const std::chrono::milliseconds stopGrace_;
    TextSink sink_;
    MacroMachine machine_;

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    DebugValues values_;
    bool stopRequested_ = false;
    std::chrono::steady_clock::time_point stopDeadline_;
    bool finished_ = false;   // the macro's thread is done
    bool silent_ = false;     // being destroyed: no more texts

    std::thread macroThread_;
    std::thread watchThread_;
};
