#include "cli/fleet.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <thread>

#include "cli/progress_bar.h"
#include "discovery/discover_devices.h"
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

// One controller served by one child zarvo. Its thread fills the fields
// under the fleet's lock; the main thread draws them.
struct Fleet::Member {
    explicit Member(const Reporter& parent) : reporter(parent.Mode(), parent.Level(), parent.Outside()) {}

    std::optional<DeviceTarget> target;  // none while the child waits for its controller
    std::string handed;                  // the rest of the child's command line, each argument ended by '\0'
    Reporter reporter;                   // prints as zarvo does for one controller
    platform::PipedChild child;
    std::thread thread;
    std::string stage;
    int value = 0;
    int range = 0;
    ProgressBar plainLines{{}, false};
    std::vector<std::pair<MessageLevel, std::string>> messages;  // not printed yet
    std::string firstError;
    std::string result;  // the child's result object
    bool finished = false;
    int exitCode = 0;

    void Serve(const DeviceTarget& served, const std::vector<std::string>& arguments) {
        target = served;
        for (const std::string& argument : arguments) handed += argument + '\0';
        reporter.SetDevice(served.address);
        plainLines = ProgressBar(served.address, false);
    }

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

namespace {

FleetMemberState StateOf(const Fleet::Member& member) {
    return {member.target->address, member.target->serial, member.stage,   member.value,
            member.range,           member.finished,       member.exitCode, member.firstError};
}

}  // namespace

Fleet::Fleet(CommandContext& context, std::string command, std::string file)
    : context_(context),
      arguments_{platform::ExecutablePath(), std::move(command), std::move(file), "--line-protocol", "--arguments-on-input"},
      showsProgress_(context.reporter.Mode() == OutputMode::Text && context.reporter.Level() != Verbosity::Quiet),
      onTerminal_(showsProgress_ && platform::StandardErrorIsTerminal() && platform::EnableTerminalEscapes()),
      view_(context.reporter, StandardErrorColoured()) {
    // The children follow the options that change what is sent, and how.
    const CliOptions& options = context.options;
    if (options.run) arguments_.push_back("--run");
    if (options.verbose) arguments_.push_back("--verbose");
    if (options.attempts) arguments_.insert(arguments_.end(), {"--attempts", std::to_string(*options.attempts)});
    if (!options.includeDir.empty()) arguments_.insert(arguments_.end(), {"--include", options.includeDir});
}

Fleet::~Fleet() {
    Release();
    JoinThreads();
}

// Called under the lock. Each child is started by a thread of its own, so
// that neither the scan nor a child waits for another to get going.
Fleet::Member& Fleet::StartMember() {
    members_.push_back(std::make_unique<Member>(context_.reporter));
    Member& member = *members_.back();
    member.thread = std::thread([this, &member] { RunChild(member); });
    return member;
}

void Fleet::Prepare(const std::string& address) {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (!released_ && prepared_.insert(address).second) StartMember();
}

void Fleet::Add(const DeviceTarget& target, const std::string& builtImage) {
    const std::lock_guard<std::mutex> lock(mutex_);
    for (const Member* member : served_)
        if (member->target->address == target.address) return;
    const auto waiting = std::find_if(members_.begin(), members_.end(), [](auto& member) { return !member->target; });
    Member& member = waiting != members_.end() ? **waiting : StartMember();
    std::vector<std::string> device = {target.address, "--adapter", target.adapter};
    if (!builtImage.empty()) device.insert(device.end(), {"--built", builtImage});
    member.Serve(target, device);
    served_.push_back(&member);
    changed_.notify_all();
}

void Fleet::RunChild(Member& member) {
    // As many children start at once as the machine has cores: more only
    // slow each other down, and the scan's listening with them.
    static const unsigned startingAtOnce = std::max(1u, std::thread::hardware_concurrency());
    std::unique_lock<std::mutex> lock(mutex_);
    const auto unneeded = [&] { return released_ && !member.target; };
    changed_.wait(lock, [&] { return starting_ < startingAtOnce || unneeded(); });
    if (unneeded()) return;
    ++starting_;
    lock.unlock();
    std::string error;
    const bool started = member.child.Start(arguments_, error, platform::ChildInput::Piped);
    // The child says "ready" once it has started up, then waits for its controller.
    std::string line;
    const bool said = started && member.child.ReadLine(line);
    lock.lock();
    if (said && line != "ready") member.TakeLine(line);
    --starting_;
    changed_.notify_all();
    changed_.wait(lock, [&] { return member.target || released_; });
    const bool serving = member.target.has_value();
    const bool stopping = cancelled_;
    const std::string handed = member.handed;
    lock.unlock();
    // A child handed nothing reads the end of its input and ends; a cancelled fleet's is ended.
    if (stopping) member.child.Stop();
    if (serving) member.child.WriteInput(handed);
    member.child.CloseInput();
    while (started && member.child.ReadLine(line)) {
        const std::lock_guard<std::mutex> lineLock(mutex_);
        member.TakeLine(line);
        // Plain lines come as the progress does, not only at a redraw.
        if (showsProgress_ && !onTerminal_) DrawPlain(member);
    }
    const int exitCode = started ? member.child.Wait() : ToInt(ExitCode::NoResponse);
    lock.lock();
    if (!started) member.firstError = "cannot start zarvo for this controller: " + error;
    member.exitCode = exitCode;
    member.finished = true;
    changed_.notify_all();
}

// Children still waiting are handed no controller.
void Fleet::Release() {
    const std::lock_guard<std::mutex> lock(mutex_);
    released_ = true;
    changed_.notify_all();
}

void Fleet::Cancel() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        cancelled_ = true;
    }
    Release();
    JoinThreads();
}

void Fleet::JoinThreads() {
    for (auto& member : members_)
        if (member->thread.joinable()) member->thread.join();
}

ExitCode Fleet::Finish() {
    Release();
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        Draw();
        const bool done = std::all_of(served_.begin(), served_.end(), [](auto* member) { return member->finished; });
        if (done) break;
        // Woken at once when a child ends, so the fleet ends with its last controller.
        changed_.wait_for(lock, RedrawInterval);
    }
    lock.unlock();
    JoinThreads();
    return Summarise();
}

// Called under the lock, every redraw.
void Fleet::Draw() {
    // Without progress the messages pass as they come (those --quiet keeps: the errors).
    if (!showsProgress_) {
        for (Member* member : served_) FlushMessages(*member);
        return;
    }
    if (!onTerminal_) {
        for (Member* member : served_) DrawPlain(*member);
        return;
    }
    // Messages wait for the end: they would tear the view apart.
    std::vector<FleetMemberState> states;
    for (const Member* member : served_) states.push_back(StateOf(*member));
    std::fputs(view_.Draw(states, platform::TerminalRows()).c_str(), stderr);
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
    for (Member* member : served_) {
        FlushMessages(*member);
        const ExitCode code = ChildCode(member->exitCode);
        if (code == ExitCode::Done) ++verified;
        if (first == ExitCode::Done) first = code;
        if (reporter.Mode() == OutputMode::Text) {
            const Colour colour = code == ExitCode::Done ? Colour::Green : Colour::Red;
            reporter.Result({}, member->target->address + ": ", {FleetStateText(StateOf(*member)), colour}, "");
        } else if (!member->result.empty()) {
            std::printf("%s\n", member->result.c_str());
        } else {
            const std::string error = member->firstError.empty() ? "zarvo ended without a result" : member->firstError;
            member->reporter.Fail({code, error});
        }
    }
    for (const UnservedOperand& each : unserved_) {
        if (first == ExitCode::Done) first = each.failure.code;
        if (reporter.Mode() == OutputMode::Text) {
            reporter.Result({}, each.operand + ": ",
                            {(each.notFound ? "not found: " : "FAILED: ") + each.failure.message, Colour::Red}, "");
        } else {
            Reporter labelled(reporter.Mode(), reporter.Level(), reporter.Outside());
            labelled.SetDevice(each.operand);
            labelled.Fail(each.failure, JsonObject().Add("not_found", each.notFound));
        }
    }
    // Every controller found is served or counts as failed: none is left out.
    const int found = static_cast<int>(served_.size());
    const int named = found + static_cast<int>(unserved_.size());
    const int expected = expected_.value_or(named);
    const int absent = static_cast<int>(std::count_if(unserved_.begin(), unserved_.end(),
                                                      [](const UnservedOperand& each) { return each.notFound; }));
    const int failed = named - verified - absent;
    // Those --expect counts that the scan did not find are missing as well.
    const int notFound = absent + std::max(0, expected - named);
    const std::size_t lost = context_.scanLostReplies;
    char summary[200];
    if (unserved_.empty() && !expected_)
        std::snprintf(summary, sizeof(summary), "summary: %d found, %d served and verified, %d failed in %.2f s", found,
                      verified, failed, seconds);
    else
        std::snprintf(summary, sizeof(summary),
                      "summary: expected %d, found %d, served %d, failed %d, not found %d in %.2f s", expected, found,
                      verified, failed, notFound, seconds);
    reporter.Result(JsonObject()
                        .Add("summary", true)
                        .Add("expected", expected)
                        .Add("found", found)
                        .Add("served", verified)
                        .Add("controllers", found)
                        .Add("verified", verified)
                        .Add("failed", failed)
                        .Add("not_found", notFound)
                        .Add("lost_replies", static_cast<long long>(lost))
                        .Add("seconds", seconds),
                    std::string(summary) + (lost > 0 ? "; " + LostRepliesNotice(lost) : ""));
    // Controllers the scan may not have heard were not served: that is no success.
    if (first == ExitCode::Done && (lost > 0 || notFound > 0)) return ExitCode::NoResponse;
    return first;
}
