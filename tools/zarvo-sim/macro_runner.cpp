#include "macro_runner.h"

#include <algorithm>
#include <cstring>

namespace {

// The firmware's services, by the numbers the companion code calls them by.
enum Service : std::uint32_t {
    SetDebugRegister = 1,
    SetDebugFloat = 2,
    SendText = 3,
    Sleep = 4,
    Milliseconds = 5,
    StopRequested = 6,
};

// The longest text the loader's 300-byte receive buffer takes whole.
constexpr std::size_t LongestText = 289;
// An interruption that lands between two runs of the processor is lost, so
// an ended macro is told again until its thread is done.
constexpr std::chrono::milliseconds InterruptRepeat{20};

}  // namespace

MacroRunner::MacroRunner(const std::vector<std::uint8_t>& image, const MemSpecsSettings& windows,
                         std::chrono::milliseconds stopGrace, TextSink sink)
    : stopGrace_(stopGrace),
      sink_(std::move(sink)),
      machine_(image, windows, [this](const FirmwareCall& call) { return Answer(call); }),
      macroThread_([this] { RunMacro(); }),
      watchThread_([this] { Watch(); }) {}

MacroRunner::~MacroRunner() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        silent_ = true;
        stopRequested_ = true;
        stopDeadline_ = std::chrono::steady_clock::now();
    }
    changed_.notify_all();
    macroThread_.join();
    watchThread_.join();
}

bool MacroRunner::Running() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return !finished_;
}

DebugValues MacroRunner::Values() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return values_;
}

void MacroRunner::RequestStop() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (stopRequested_) return;
        stopRequested_ = true;
        stopDeadline_ = std::chrono::steady_clock::now() + stopGrace_;
    }
    changed_.notify_all();
}

void MacroRunner::RunMacro() {
    const MacroEnd end = machine_.Run();
    switch (end.kind) {
        case MacroEnd::Kind::Returned:
            Send("Macro ended: main returned " + std::to_string(end.exitCode) + "\n");
            break;
        case MacroEnd::Kind::Interrupted:
            Send("Macro ended: it had not stopped " + std::to_string(stopGrace_.count()) +
                 " ms after the stop request\n");
            break;
        case MacroEnd::Kind::Fault:
            Send(end.fault);
            break;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        finished_ = true;
    }
    changed_.notify_all();
}

void MacroRunner::Watch() {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return stopRequested_ || finished_; });
    if (changed_.wait_until(lock, stopDeadline_, [this] { return finished_; })) return;
    while (!finished_) {
        machine_.Interrupt();
        changed_.wait_for(lock, InterruptRepeat, [this] { return finished_; });
    }
}

std::uint32_t MacroRunner::Answer(const FirmwareCall& call) {
    switch (call.service) {
        case SetDebugRegister:
        case SetDebugFloat: {
            // An index outside the eight is ignored, as the API promises.
            if (call.first >= values_.registers.size()) return 0;
            std::lock_guard<std::mutex> lock(mutex_);
            if (call.service == SetDebugRegister)
                values_.registers[call.first] = static_cast<std::int32_t>(call.second);
            else
                std::memcpy(&values_.floats[call.first], &call.second, sizeof(float));
            return 0;
        }
        case SendText: {
            std::string text;
            if (machine_.ReadText(call.first, std::min<std::size_t>(call.second, LongestText), text)) Send(text);
            return 0;
        }
        case Sleep: {
            std::unique_lock<std::mutex> lock(mutex_);
            changed_.wait_for(lock, std::chrono::milliseconds(call.first), [this] { return stopRequested_; });
            return 0;
        }
        case Milliseconds:
            return static_cast<std::uint32_t>(
                std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started_)
                    .count());
        case StopRequested: {
            std::lock_guard<std::mutex> lock(mutex_);
            return stopRequested_ ? 1 : 0;
        }
        default:
            machine_.RefuseCall("unknown firmware service " + std::to_string(call.service));
            return 0;
    }
}

void MacroRunner::Send(const std::string& text) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (silent_) return;
    }
    sink_(text);
}
