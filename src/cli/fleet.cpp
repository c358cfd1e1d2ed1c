#include "cli/fleet.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "cli/colour.h"
#include "cli/progress_bar.h"
#include "platform/executable_path.h"
#include "platform/piped_child.h"
#include "platform/terminal.h"

namespace {

constexpr auto RedrawInterval = std::chrono::milliseconds(100);

// A child's exit status as one of ours; a child that crashed had no answer.
ExitCode ChildCode(int exitCode) {
    if (exitCode >= 0 && exitCode <= ToInt(ExitCode::FileError)) return static_cast<ExitCode>(exitCode);
    return ExitCode::NoResponse;
}

}  // namespace

// One controller served by one child zarvo. Its reader thread fills the
// fields under the fleet's lock; the main thread draws them.
struct Fleet::Member {
    explicit Member(const DeviceTarget& target, OutputMode mode) : target(target), reporter(mode) {
        reporter.SetDevice(target.address);
    }

    DeviceTarget target;
    Reporter reporter;  // prints as zarvo does for one controller
    platform::PipedChild child;
    std::thread reader;
    std::string stage;
    int value = 0;
    int range = 0;
    ProgressBar plainLines{target.address, false};
    std::vector<std::pair<MessageLevel, std::string>> messages;  // not printed yet
    std::string firstError;
    std::string result;  // the child's result object
    bool finished = false;
    int exitCode = 0;

    // Reads "progress VALUE RANGE STAGE", "message LEVEL TEXT" and "result {...}".
    void TakeLine(const std::string& line) {
        const std::size_t space = line.find(' ');
        const std::string kind = line.substr(0, space);
        const std::string rest = space == std::string::npos ? std::string() : line.substr(space + 1);
        if (kind == "progress") {
            char* end = nullptr;
            value = static_cast<int>(std::strtol(rest.c_str(), &end, 10));
            range = static_cast<int>(std::strtol(end, &end, 10));
            stage = *end == ' ' ? end + 1 : end;
        } else if (kind == "message") {
            const std::size_t split = rest.find(' ');
            const std::string level = rest.substr(0, split);
            const std::string text = split == std::string::npos ? std::string() : rest.substr(split + 1);
            if (LevelNamed(level) == MessageLevel::Error && firstError.empty()) firstError = text;
            messages.emplace_back(LevelNamed(level), text);
        } else if (kind == "result") {
            result = rest;
        }
    }
};

Fleet::Fleet(CommandContext& context, std::string command, std::string file)
    : context_(context),
      command_(std::move(command)),
      file_(std::move(file)),
      onTerminal_(context.reporter.Mode() == OutputMode::Text && platform::StandardErrorIsTerminal() &&
                  platform::EnableTerminalEscapes()) {}

Fleet::~Fleet() {
    for (auto& member : members_)
        if (member->reader.joinable()) member->reader.join();
}

void Fleet::Add(const DeviceTarget& target, const std::string& builtImage) {
    const std::lock_guard<std::mutex> lock(mutex_);
    for (const auto& member : members_)
        if (member->target.address == target.address) return;
    members_.push_back(std::make_unique<Member>(target, context_.reporter.Mode()));
    Member& member = *members_.back();
    std::vector<std::string> arguments = {platform::ExecutablePath(), command_, file_,
                                          target.address, "--adapter", target.adapter, "--report"};
    // The children follow the options that change what is sent, and how.
    if (context_.options.run) arguments.push_back("--run");
    if (context_.options.attempts)
        arguments.insert(arguments.end(), {"--attempts", std::to_string(*context_.options.attempts)});
    if (!context_.options.includeDir.empty())
        arguments.insert(arguments.end(), {"--include", context_.options.includeDir});
    if (!builtImage.empty()) arguments.insert(arguments.end(), {"--built", builtImage});
    // Each child is started by its own reader thread, so that no child waits
    // for the ones before it to get going on a busy machine.
    member.reader = std::thread([this, &member, arguments] {
        std::string error;
        const bool started = member.child.Start(arguments, error);
        std::string line;
        while (started && member.child.ReadLine(line)) {
            const std::lock_guard<std::mutex> lock(mutex_);
            member.TakeLine(line);
            // Plain lines come as the progress does, not only at a redraw.
            if (context_.reporter.Mode() == OutputMode::Text && !onTerminal_) DrawPlain(member);
        }
        const int exitCode = started ? member.child.Wait() : ToInt(ExitCode::NoResponse);
        const std::lock_guard<std::mutex> lock(mutex_);
        if (!started) member.firstError = "cannot start zarvo for this controller: " + error;
        member.exitCode = exitCode;
        member.finished = true;
        changed_.notify_all();
    });
}

ExitCode Fleet::Finish() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (bool drawn = false;; drawn = true) {
        Draw(drawn);
        const bool done = std::all_of(members_.begin(), members_.end(), [](auto& member) { return member->finished; });
        if (done) break;
        // Woken at once when a child ends, so the fleet ends with its last controller.
        changed_.wait_for(lock, RedrawInterval);
    }
    lock.unlock();
    for (auto& member : members_)
        if (member->reader.joinable()) member->reader.join();
    return Summarise();
}

std::string Fleet::StateText(const Member& member) const {
    if (!member.finished) return member.stage.empty() ? "starting" : member.stage + " " + BarText(member.value, member.range);
    if (member.exitCode == 0) return "verified";
    return "FAILED (" + std::to_string(member.exitCode) + ")" +
           (member.firstError.empty() ? "" : ": " + member.firstError);
}

// Called under the lock, every redraw.
void Fleet::Draw(bool redraw) {
    if (context_.reporter.Mode() != OutputMode::Text) {
        for (auto& member : members_) FlushMessages(*member);
        return;
    }
    if (!onTerminal_) {
        for (auto& member : members_) DrawPlain(*member);
        return;
    }
    // Messages wait for the end: they would tear the bars apart.
    if (redraw) std::fprintf(stderr, "\x1b[%zuA", members_.size());
    for (const auto& member : members_)
        std::fprintf(stderr, "\r\x1b[K%-15s %s\n", member->target.address.c_str(), StateText(*member).c_str());
    std::fflush(stderr);
}

void Fleet::DrawPlain(Member& member) {
    FlushMessages(member);
    // A child that ended between two draws still shows how far it got: the
    // lines only ever move on, so nothing repeats.
    if (!member.stage.empty()) member.plainLines.Show(member.stage, member.value, member.range);
}

void Fleet::FlushMessages(Member& member) {
    for (const auto& [level, text] : member.messages) member.reporter.Message(level, text);
    member.messages.clear();
}

ExitCode Fleet::Summarise() {
    const double seconds = clock_.Time() / 1000.0;
    Reporter& reporter = context_.reporter;
    ExitCode first = ExitCode::Done;
    int verified = 0;
    for (auto& member : members_) {
        FlushMessages(*member);
        const ExitCode code = ChildCode(member->exitCode);
        if (code == ExitCode::Done) ++verified;
        if (first == ExitCode::Done) first = code;
        if (reporter.Mode() == OutputMode::Text) {
            const Colour verdict = code == ExitCode::Done ? Colour::Green : Colour::Red;
            std::printf("%s: %s\n", member->target.address.c_str(),
                        Paint(StateText(*member), verdict, StandardOutputColoured()).c_str());
        } else if (!member->result.empty()) {
            std::printf("%s\n", member->result.c_str());
        } else {
            const std::string error = member->firstError.empty() ? "zarvo ended without a result" : member->firstError;
            member->reporter.Fail({code, error});
        }
    }
    // Every controller found is served or counts as failed: none is left out.
    const int found = static_cast<int>(members_.size());
    const int failed = found - verified;
    char summary[160];
    std::snprintf(summary, sizeof(summary), "summary: %d found, %d served and verified, %d failed in %.2f s", found,
                  verified, failed, seconds);
    reporter.Result(JsonObject()
                        .Add("summary", true)
                        .Add("found", found)
                        .Add("served", verified)
                        .Add("controllers", found)
                        .Add("verified", verified)
                        .Add("failed", failed)
                        .Add("seconds", seconds),
                    summary);
    return first;
}
