#include "cli/fleet.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <utility>

#include "cli/colour.h"
#include "cli/operation_report.h"
#include "cli/progress_bar.h"
#include "cli/transfer_session.h"
#include "discovery/discover_devices.h"
#include "platform/open_files.h"
#include "platform/terminal.h"

namespace {

constexpr auto RedrawInterval = std::chrono::milliseconds(100);

}  // namespace

// One controller of the fleet. Its session's reporter hands everything to
// the member (on the session's thread, under the fleet's lock); the main
// thread draws and prints it.
struct Fleet::Member final : ReportRecord {
    Member(Fleet& fleet, const DeviceTarget& target, MacroImage* image)
        : fleet(fleet),
          target(target),
          image(image),
          printer(fleet.context_.reporter.Mode(), fleet.context_.reporter.Level(), fleet.context_.reporter.Outside()),
          plainLines(target.address, false) {
        state.address = target.address;
        state.serial = target.serial;
        state.started = false;
        printer.SetDevice(target.address);
        recorder.SetDevice(target.address);
        // A transfer's failures carry the fields its result does, whoever reports them.
        if (fleet.file_) {
            const JsonObject fields = TransferFields(*fleet.file_, target.serial);
            printer.SetFailureFields(fields);
            recorder.SetFailureFields(fields);
        }
    }

    void Message(MessageLevel level, const std::string& text) override {
        const std::lock_guard<std::mutex> lock(fleet.mutex_);
        if (level == MessageLevel::Error && state.firstError.empty()) state.firstError = text;
        messages.emplace_back(level, text);
        // Plain lines come as the progress does, not only at a redraw.
        if (fleet.showsProgress_ && !fleet.onTerminal_) fleet.DrawPlain(*this);
    }
    void Result(const std::string& json, const std::string& shownLine) override {
        const std::lock_guard<std::mutex> lock(fleet.mutex_);
        result = json;
        line = shownLine;
    }
    void Progress(const std::string& stage, int value, int range) override {
        const std::lock_guard<std::mutex> lock(fleet.mutex_);
        state.stage = stage;
        state.value = value;
        state.range = range;
        if (fleet.showsProgress_ && !fleet.onTerminal_) fleet.DrawPlain(*this);
    }

    Fleet& fleet;
    const DeviceTarget target;
    MacroImage* const image;  // shared with the fleet's other sessions; null: the session loads FILE
    FleetMemberState state;
    Reporter printer;          // prints as zarvo does for one controller
    Reporter recorder{*this};  // the session's: records into this member
    TerminalWindow* window = nullptr;  // the session's sink while it is in work
    ProgressBar plainLines;
    std::vector<std::pair<MessageLevel, std::string>> messages;  // not printed yet
    std::string result;                                          // the session's result object
    std::string line;                                            // and its line, as shown
};

Fleet::Fleet(CommandContext& context, const std::string& command, const wxFileName& file, FleetWording wording)
    : Fleet(context,
            [download = command == "download", file](CommandContext& member, Zarvo& session, const DeviceTarget& target,
                                                     MacroImage* image) {
                const std::string serial = SerialWanted(member.options, member.window, target,
                                                        session.transferOptions.roundTripTrace, file);
                session.serialNumber = serial;
                return ServeTransfer(member, session, target.address, serial, file, download, image != nullptr);
            },
            std::move(wording)) {
    file_ = file;
}

Fleet::Fleet(CommandContext& context, FleetWork work, FleetWording wording)
    : context_(context),
      work_(std::move(work)),
      wording_(std::move(wording)),
      showsProgress_(context.reporter.Mode() == OutputMode::Text && context.reporter.Level() != Verbosity::Quiet &&
                     !wording_.streamed),
      onTerminal_(showsProgress_ && platform::StandardErrorIsTerminal() && platform::EnableTerminalEscapes()),
      view_(context.reporter, StandardErrorColoured(), wording_.done) {}

Fleet::~Fleet() = default;

void Fleet::Add(const DeviceTarget& target, MacroImage* image) {
    const std::lock_guard<std::mutex> lock(mutex_);
    for (const auto& member : members_)
        if (member->target.address == target.address) return;
    members_.push_back(std::make_unique<Member>(*this, target, image));
}

std::vector<FleetMemberState> Fleet::Snapshot() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    std::vector<FleetMemberState> states;
    for (const auto& member : members_) states.push_back(member->state);
    return states;
}

Outcome Fleet::Serve(Zarvo& session, Member& member) {
    // Streamed results reach the terminal at once, each line whole.
    Reporter& reporter = wording_.streamed ? member.printer : member.recorder;
    CommandContext context{context_.options, reporter, *member.window, session.transferOptions, session.buildInputs};
    DeviceTarget target = member.target;
    BeginRecord(context, target.address);
    RecordController(context, target);
    const Outcome served = ServeAnswering(context, session, target, member.image);
    // A record the report file could not take fails a controller served well.
    const ExitCode code = ExitCodeOf(served.kind);
    if (EndRecord(context, code, &session) == code) return served;
    return {OutcomeKind::FileError, context.reporter.LastFailure()->message};
}

Outcome Fleet::ServeAnswering(CommandContext& context, Zarvo& session, DeviceTarget& target, MacroImage* image) {
    const Outcome answered = session.AwaitStatus();
    if (!answered.Done()) {
        context.reporter.Fail(Failure(answered));
        return answered;
    }
    RecordController(context, target, &session);
    return work_(context, session, target, image);
}

void Fleet::Ended(Member& member, SessionPhase phase, const Outcome& outcome) {
    const std::lock_guard<std::mutex> lock(mutex_);
    member.window = nullptr;
    member.state.finished = true;
    if (phase == SessionPhase::Ended) member.state.exitCode = ToInt(ExitCodeOf(outcome.kind));
    if (onMemberEnd) onMemberEnd(member.state);
    changed_.notify_all();
}

ExitCode Fleet::Finish() {
    const CliOptions& options = context_.options;
    std::vector<SessionTarget> targets;
    for (const auto& member : members_) {
        Member& each = *member;
        // Its round trips, with --verbose, are its own notes.
        TransferOptions transfer = TransferOptionsOf(options, each.recorder);
        targets.push_back({each.target.address, each.target.adapter, each.target.serial, transfer, context_.build,
                           each.image});
    }
    const SessionStaging staging{options.jobs.value_or(0), options.canary.value_or(0), options.maxFailures.value_or(0)};
    const auto sinks = [this](std::size_t index) -> std::shared_ptr<WindowSeam> {
        Member& member = *members_[index];
        auto window = std::make_shared<TerminalWindow>(wording_.streamed ? member.printer : member.recorder,
                                                       context_.options.force);
        const std::lock_guard<std::mutex> lock(mutex_);
        members_[index]->window = window.get();
        members_[index]->state.started = true;
        return window;
    };
    const auto serve = [this](Zarvo& session, std::size_t index) { return Serve(session, *members_[index]); };
    const auto ended = [this](std::size_t index, SessionPhase phase, const Outcome& outcome) {
        Ended(*members_[index], phase, outcome);
    };
    // A socket for every controller in work.
    platform::RaiseOpenFilesLimit();
    const platform::InterruptCatch interrupts;
    SessionRun run(std::move(targets), staging, sinks, serve, ended);
    run.Start();
    bool cancelled = false;
    bool interrupted = false;
    {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            Draw();
            if (!cancelled && platform::InterruptRequested()) {
                cancelled = true;
                run.Cancel();
                // A watching fleet ends so, as each of its controllers does.
                interrupted = !wording_.streamed;
                if (interrupted)
                    context_.reporter.Message(MessageLevel::Warning,
                                              "interrupted: no more controllers start; those in work finish");
            }
            const bool allEnded =
                std::all_of(members_.begin(), members_.end(), [](auto& member) { return member->state.finished; });
            if (allEnded || run.Finished()) break;
            // Woken at once when a session ends, so the fleet ends with its last controller.
            changed_.wait_for(lock, RedrawInterval);
        }
    }
    run.Wait();
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        Draw();
    }
    return Summarise(interrupted);
}

// Called under the lock, every redraw.
void Fleet::Draw() {
    // Without progress the messages pass as they come (those --quiet keeps: the errors).
    if (!showsProgress_) {
        for (auto& member : members_) FlushMessages(*member);
        return;
    }
    if (!onTerminal_) {
        for (auto& member : members_) DrawPlain(*member);
        return;
    }
    // Messages wait for the end: they would tear the view apart.
    std::vector<FleetMemberState> states;
    for (const auto& member : members_) states.push_back(member->state);
    std::fputs(view_.Draw(states, platform::TerminalRows()).c_str(), stderr);
    std::fflush(stderr);
}

void Fleet::DrawPlain(Member& member) {
    FlushMessages(member);
    // A session that ended between two draws still shows how far it got:
    // the lines only ever move on, so nothing repeats.
    if (!member.state.stage.empty()) member.plainLines.Show(member.state.stage, member.state.value, member.state.range);
}

void Fleet::FlushMessages(Member& member) {
    for (const auto& [level, text] : member.messages) member.printer.Message(level, text);
    member.messages.clear();
}

ExitCode Fleet::Summarise(bool interrupted) {
    const double seconds = clock_.Time() / 1000.0;
    Reporter& reporter = context_.reporter;
    ExitCode first = ExitCode::Done;
    for (const auto& member : members_)
        if (first == ExitCode::Done && member->state.started) first = static_cast<ExitCode>(member->state.exitCode);
    // Those not started stayed so for the failure that stopped the starts, or the interruption.
    const ExitCode stopped = NotStartedCode(interrupted, first);
    int verified = 0;
    int notStarted = 0;
    const bool text = reporter.Mode() == OutputMode::Text;
    if (text && !wording_.heading.empty()) reporter.Text(wording_.heading + "\n");
    // With --report the controllers never reached have a record too.
    std::vector<Unreached> unreached;
    for (const auto& member : members_) {
        FlushMessages(*member);
        const FleetMemberState& state = member->state;
        const bool succeeded = state.started && state.exitCode == 0;
        if (succeeded) ++verified;
        if (!state.started) {
            ++notStarted;
            unreached.push_back({member->target.address, member->target, {stopped, NotStartedText}});
        }
        // A streamed member printed its results and its failure as they came.
        if (wording_.streamed && state.started) continue;
        if (text && succeeded && wording_.ownLines) {
            if (!member->line.empty()) std::printf("%s\n", member->line.c_str());
        } else if (text) {
            reporter.Result({}, state.address + ": ",
                            {FleetStateText(state, wording_.done), succeeded ? Colour::Green : Colour::Red}, "");
        } else if (!state.started) {
            member->printer.Fail({stopped, NotStartedText, std::nullopt, true}, JsonObject().Add("not_started", true));
        } else if (!member->result.empty()) {
            std::printf("%s\n", member->result.c_str());
        } else {
            const std::string error = state.firstError.empty() ? "the session ended without a result" : state.firstError;
            member->printer.Fail({static_cast<ExitCode>(state.exitCode), error});
        }
    }
    for (const UnservedOperand& each : unserved_) {
        if (first == ExitCode::Done) first = each.failure.code;
        unreached.push_back({each.operand, std::nullopt, each.failure});
        if (reporter.Mode() == OutputMode::Text) {
            reporter.Result({}, each.operand + ": ",
                            {(each.notFound ? "not found: " : "FAILED: ") + each.failure.message, Colour::Red}, "");
        } else {
            Reporter labelled(reporter.Mode(), reporter.Level(), reporter.Outside());
            labelled.SetDevice(each.operand);
            if (file_) labelled.SetFailureFields(TransferFields(*file_, {}));
            labelled.Fail(each.failure, JsonObject().Add("not_found", each.notFound));
        }
    }
    // Every controller found is served or counts as failed: none is left out.
    const int found = static_cast<int>(members_.size());
    const int named = found + static_cast<int>(unserved_.size());
    const int expected = expected_.value_or(named);
    const int absent = static_cast<int>(std::count_if(unserved_.begin(), unserved_.end(),
                                                      [](const UnservedOperand& each) { return each.notFound; }));
    const int failed = named - verified - absent - notStarted;
    // Those --expect counts that the scan did not find are missing as well.
    const int notFound = absent + std::max(0, expected - named);
    const std::size_t lost = context_.scanLostReplies;
    const std::string notStartedText = notStarted > 0 ? ", " + std::to_string(notStarted) + " not started" : "";
    char summary[240];
    if (unserved_.empty() && !expected_)
        std::snprintf(summary, sizeof(summary), "summary: %d found, %d %s, %d failed%s in %.2f s", found, verified,
                      wording_.served.c_str(), failed, notStartedText.c_str(), seconds);
    else
        std::snprintf(summary, sizeof(summary),
                      "summary: expected %d, found %d, served %d, failed %d, not found %d%s in %.2f s", expected,
                      found, verified, failed, notFound, notStartedText.c_str(), seconds);
    reporter.Result(JsonObject()
                        .Add("summary", true)
                        .Add("expected", expected)
                        .Add("found", found)
                        .Add("served", verified)
                        .Add("controllers", found)
                        .Add("verified", wording_.verifies ? std::optional<int>(verified) : std::nullopt)
                        .Add("failed", failed)
                        .Add("not_found", notFound)
                        .Add("not_started", notStarted)
                        .Add("lost_replies", static_cast<long long>(lost))
                        .Add("seconds", seconds),
                    std::string(summary) + (lost > 0 ? "; " + LostRepliesNotice(lost) : ""));
    if (const ExitCode lost = RecordUnreached(reporter, context_.options, unreached); first == ExitCode::Done)
        first = lost;
    if (interrupted) return ExitCode::Interrupted;
    // Controllers the scan may not have heard were not served: that is no success.
    if (first == ExitCode::Done && (lost > 0 || notFound > 0)) return ExitCode::NoResponse;
    return first;
}
