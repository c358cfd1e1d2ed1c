#include "cli/test_simulator.h"

#include <chrono>
#include <cstdio>

#include "platform/executable_path.h"
#include "platform/loopback_address.h"

namespace {

// Long enough for a sanitised build or Wine to start a program.
constexpr auto ListenWait = std::chrono::seconds(30);

std::string Hex(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", value);
    return text;
}

// zarvo-sim's options that make its Mem Specs reply give the windows.
std::vector<std::string> WindowOptions(const MemSpecsReply& windows) {
    return {"--program-origin", Hex(windows.programOrigin), "--program-length", Hex(windows.programLength),
            "--data-origin",    Hex(windows.dataOrigin),    "--data-length",    Hex(windows.dataLength),
            "--spec-version",   std::to_string(windows.specVersion)};
}

}  // namespace

bool TestSimulator::Start(const std::optional<MemSpecsReply>& windows, std::string& error) {
    address_ = platform::OwnLoopbackAddress();
    // The pipe to its input closes when this program ends, however it ends: the simulator ends with it.
    std::vector<std::string> arguments = {platform::ProgramBesideExecutable("zarvo-sim"), "--bind", address_,
                                          "--end-with-input"};
    if (windows) {
        const std::vector<std::string> options = WindowOptions(*windows);
        arguments.insert(arguments.end(), options.begin(), options.end());
    }
    if (!child_.Start(arguments, error, platform::ChildInput::Piped, platform::ChildErrors::WithOutput)) {
        error = arguments.front() + ": " + error;
        return false;
    }
    processId_ = child_.ProcessId();
    reader_ = std::thread([this] { ReadOutput(); });
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait_for(lock, ListenWait, [this] { return listening_ || ended_; });
    if (listening_) return true;
    // What it said before it ended (or stayed silent) tells why.
    error = lines_.empty() ? "zarvo-sim did not start listening" : lines_.back();
    lock.unlock();
    Stop();
    return false;
}

void TestSimulator::ReadOutput() {
    std::string line;
    while (child_.ReadLine(line)) {
        const std::lock_guard<std::mutex> lock(mutex_);
        // "zarvo-sim: listening on ADDRESS:62095" once its sockets are bound.
        if (!listening_ && line.find("listening on") != std::string::npos)
            listening_ = true;
        else
            lines_.push_back(line);
        changed_.notify_all();
    }
    const std::lock_guard<std::mutex> lock(mutex_);
    ended_ = true;
    changed_.notify_all();
}

void TestSimulator::Stop() {
    if (!child_.ProcessId()) return;
    child_.Stop();
    if (reader_.joinable()) reader_.join();
    child_.Wait();
}

bool TestSimulator::Ended() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return ended_;
}

std::vector<std::string> TestSimulator::TakeLines() {
    const std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> lines;
    lines.swap(lines_);
    return lines;
}
