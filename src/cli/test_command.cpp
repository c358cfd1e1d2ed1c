// zarvo test: a macro run on a simulated controller of its own and watched
// against what is expected of it, for CI without hardware or a network.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "cli/colour.h"
#include "cli/commands.h"
#include "cli/macro_file.h"
#include "cli/memory_windows.h"
#include "cli/status_json.h"
#include "cli/test_simulator.h"
#include "cli/transfer_session.h"
#include "platform/path_text.h"
#include "transfer/macro_image.h"

namespace {

constexpr double DefaultTimeoutSeconds = 30;
// What zarvo-sim sends when the macro faults (an access outside its windows,
// an invalid instruction, ...): a fault fails the test whatever was expected.
constexpr const char* FaultText = "Macro fault at ";
// The most a deadline holds, in milliseconds (some 49 days).
constexpr double LongestWaitMilliseconds = 4.0e9;

std::string SecondsText(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f s", seconds);
    return text;
}

// The memory windows the simulator runs the macro at: those DEVICE reports,
// those kept of --like, or none (the simulator's own). False, with the
// failure, when the named ones cannot be had.
bool ChooseWindows(const CommandContext& context, std::optional<MemSpecsReply>& windows, Failure& failure) {
    const CliOptions& options = context.options;
    if (options.operands.size() == 2) {
        const std::optional<DeviceTarget> target = ResolveDevice(context.window, options.operands[1], options.adapter, failure);
        if (!target) return false;
        windows = AskMemSpecs(context.window, *target, context.transfer.roundTripTrace);
        if (!windows) failure = {ExitCode::NoResponse, "no memory windows from the controller " + target->address};
        return windows.has_value();
    }
    if (!options.like.empty()) windows = KeptLayout(options.like, failure);
    return options.like.empty() || windows.has_value();
}

// The macro's text messages as lines, each reported with the time its end came.
class TimedLines {
public:
    TimedLines(Reporter& reporter, std::string device) : reporter_(reporter), device_(std::move(device)) {}

    void Take(const std::string& text, double seconds) {
        for (const char c : text) {
            if (c == '\n')
                Report(seconds);
            else
                line_ += c;
        }
    }
    void Finish(double seconds) {
        if (!line_.empty()) Report(seconds);
    }

private:
    void Report(double seconds) {
        if (!line_.empty() && line_.back() == '\r') line_.pop_back();
        char time[32];
        std::snprintf(time, sizeof time, "%7.2f s  ", seconds);
        reporter_.Result(JsonObject().Add("device", device_).Add("text", line_).Add("seconds", seconds),
                         time + line_);
        line_.clear();
    }

    Reporter& reporter_;
    std::string device_;
    std::string line_;
};

// The texts watched for: those expected, and the fail texts with the simulator's fault.
MacroExpectations WatchedFor(const MacroExpectations& expectations) {
    MacroExpectations watched = expectations;
    watched.failTexts.push_back(FaultText);
    return watched;
}

// What watching the running macro saw.
struct Watched {
    explicit Watched(const MacroExpectations& expectations) : texts(WatchedFor(expectations)) {}

    bool Faulted() const { return texts.FailTextSeen() == FaultText; }

    TextExpectations texts;
    double seconds = 0;    // how long the macro ran while watched
    bool stopped = false;  // the macro stopped by itself
};

// Polls the controller's status every 100 ms until every expected text has
// come, a fail text comes, the macro stops or the time is up; the
// simulator's own lines become notes. Nothing, with the failure, when the
// simulator stops answering or ends. The texts that came while the start
// was awaited count as come at its start.
std::optional<Watched> WatchMacro(CommandContext& context, TestSimulator& simulator, double timeout,
                                  const std::vector<std::string>& early, Failure& failure) {
    Watched watched(context.options.expectations);
    TimedLines lines(context.reporter, simulator.Address());
    const auto started = std::chrono::steady_clock::now();
    const auto sinceStart = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(); };
    const auto take = [&](const std::string& text) {
        watched.texts.Take(text, sinceStart());
        lines.Take(text, sinceStart());
    };
    for (const std::string& text : early) take(text);
    context.window.onDeviceText = take;
    const Deadline end = Deadline::After(static_cast<unsigned>(std::min(timeout * 1000, LongestWaitMilliseconds)));
    const bool textsExpected = !context.options.expectations.texts.empty();
    Zarvo& controller = *currentController;
    bool answering = true;
    for (;;) {
        controller.PollStatus();
        for (const std::string& line : simulator.TakeLines()) context.reporter.Message(MessageLevel::Info, line);
        if (watched.texts.FailTextSeen() || (textsExpected && watched.texts.AllMet())) break;
        if (!controller.macroRunning) {
            watched.stopped = true;
            break;
        }
        // Ctrl-C at a terminal ends the simulator too: the interruption is the cause, and is handled first.
        context.window.KeepAlive();
        if (simulator.Ended() || !controller.online) {
            failure = {ExitCode::NoResponse, simulator.Ended() ? "the simulator ended" : "the simulator stopped answering"};
            answering = false;
            break;
        }
        if (end.Passed()) break;
        Pause(StatusIntervalMilliseconds, context.window);
    }
    watched.seconds = sinceStart();
    lines.Finish(watched.seconds);
    context.window.onDeviceText = nullptr;
    if (!answering) return std::nullopt;
    return watched;
}

// One expectation judged: its JSON object and, when it is not met, why.
struct Judged {
    JsonObject object;
    std::optional<std::string> unmet;
};

std::vector<Judged> JudgeTexts(const MacroExpectations& expectations, const Watched& watched) {
    std::vector<Judged> judged;
    for (std::size_t i = 0; i < expectations.texts.size(); ++i) {
        const bool met = i < watched.texts.Met();
        JsonObject object = JsonObject().Add("expect", "text").Add("text", expectations.texts[i]).Add("met", met);
        met ? object.Add("seconds", watched.texts.MetSeconds(i)) : object.AddNull("seconds");
        judged.push_back({object, met ? std::nullopt : std::optional<std::string>("text \"" + expectations.texts[i] + "\" did not come")});
    }
    for (const std::string& failText : expectations.failTexts) {
        const bool met = watched.texts.FailTextSeen() != failText;
        // When it came; null while it has not.
        const std::optional<double> came = met ? std::nullopt : std::optional<double>(watched.texts.FailTextSeconds());
        judged.push_back({JsonObject().Add("expect", "fail text").Add("text", failText).Add("met", met).Add("seconds", came),
                          met ? std::nullopt : std::optional<std::string>("fail text \"" + failText + "\" came")});
    }
    return judged;
}

template <typename Value>
std::vector<Judged> JudgeValues(const char* kind, const std::vector<ValueExpectation>& expectations,
                                const Value (&actual)[8], std::string (*text)(Value)) {
    std::vector<Judged> judged;
    for (const ValueExpectation& expectation : expectations) {
        const Value value = actual[expectation.index];
        const bool met = expectation.MetBy(static_cast<double>(value));
        judged.push_back({JsonObject()
                              .Add("expect", kind)
                              .Add("index", expectation.index)
                              .AddRaw("value", text(static_cast<Value>(expectation.value)))
                              .Add("tolerance", expectation.tolerance)
                              .AddRaw("actual", text(value))
                              .Add("met", met),
                          met ? std::nullopt
                              : std::optional<std::string>(std::string(kind) + " " + expectation.text + " is " + text(value))});
    }
    return judged;
}

std::string IntegerText(std::int32_t value) { return std::to_string(value); }
std::string FloatText(float value) { return JsonFloat(value); }

// Reports every expectation, met or not, and the verdict with the final values.
ExitCode Report(CommandContext& context, const wxFileName& file, const Watched& watched) {
    const MacroExpectations& expectations = context.options.expectations;
    const Zarvo& controller = *currentController;
    std::vector<Judged> judged = JudgeTexts(expectations, watched);
    for (Judged& each : JudgeValues("register", expectations.registers, controller.debugRegisters, IntegerText))
        judged.push_back(std::move(each));
    for (Judged& each : JudgeValues("float", expectations.floats, controller.debugFloats, FloatText))
        judged.push_back(std::move(each));

    std::string list;
    std::vector<std::string> unmet;  // why, one reason each
    if (watched.Faulted()) unmet.push_back("the macro faulted");
    for (const Judged& each : judged) {
        list += (list.empty() ? "" : ",") + each.object.Text();
        if (each.unmet) unmet.push_back(*each.unmet);
    }
    // Texts still to come when the time was up is a time-out; anything else unmet is a failure.
    const bool timedOut = !watched.texts.AllMet() && !watched.stopped && !watched.texts.FailTextSeen();
    const ExitCode code = unmet.empty() ? ExitCode::Done : timedOut ? ExitCode::TimedOut : ExitCode::Unmet;
    const char* verdict = code == ExitCode::Done ? "passed" : code == ExitCode::TimedOut ? "timed out" : "unmet";
    // A failure's object names the device already.
    JsonObject result = JsonObject()
                            .Add("file", Utf8(file.GetFullPath()))
                            .Add("verdict", verdict)
                            .Add("seconds", watched.seconds)
                            .Add("running", controller.macroRunning)
                            .Add("faulted", watched.Faulted())
                            .Merge(DebugValuesJson(controller))
                            .AddRaw("expectations", "[" + list + "]");
    const std::string ran = "the macro ran " + SecondsText(watched.seconds) + (watched.stopped ? " and stopped" : "");
    for (const std::string& why : unmet) context.reporter.Text("not met: " + why + "\n");
    if (code == ExitCode::Done) {
        context.reporter.Result(JsonObject().Add("device", context.reporter.Device()).Merge(result), "",
                                {"passed", Colour::Green},
                                ": " + std::to_string(judged.size()) + " expectation(s) met; " + ran);
        return code;
    }
    std::string why = unmet.front();
    for (std::size_t i = 1; i < unmet.size(); ++i) why += "; " + unmet[i];
    const std::string when = timedOut ? "time up after " + SecondsText(watched.seconds) : ran;
    return context.reporter.Fail({code, why + " (" + when + ")"}, result);
}

// Builds (a C source, for the simulator's memory windows), downloads with
// verification and starts the macro on the connected simulator.
ExitCode DownloadAndStart(CommandContext& context, const wxFileName& file) {
    Zarvo& controller = *currentController;
    TerminalWindow& window = context.window;
    Reporter& reporter = context.reporter;
    // Asked of the simulator, which runs the macro at them; a build for it keeps nothing.
    const MemSpecsReply windows = RequestMemSpecs(controller.window, controller.deviceSocket.get(), reporter.Device());
    // The build would go on without them; the test cannot, its simulator answers no other way.
    if (!windows.Accepted()) {
        Failure unanswered(windows.outcome);
        unanswered.code = ExitCode::NoResponse;
        return reporter.Fail(unanswered);
    }
    reporter.Message(MessageLevel::Info, "the simulator's memory windows: program " +
                                             Utf8(HexText(windows.programOrigin)) + " length " +
                                             Utf8(HexText(windows.programLength)) + ", data " +
                                             Utf8(HexText(windows.dataOrigin)) + " length " +
                                             Utf8(HexText(windows.dataLength)));
    controller.buildInputs.offlineMemSpecs = windows;
    if (reporter.Mode() == OutputMode::Text)
        window.onBuildText = [&reporter](const std::string& text) { reporter.Log(text); };
    window.showProgress = true;
    const Outcome downloaded = controller.Download(platform::NarrowPath(file.GetFullPath()));
    window.onBuildText = nullptr;
    if (!downloaded.Done()) {
        JsonObject details = JsonObject().Add("file", Utf8(file.GetFullPath()));
        if (downloaded.buildExitCode) details.Add("log", window.BuildLog());
        return context.reporter.Fail(Failure(downloaded), details);
    }
    const Outcome started = StartDownloadedMacro(controller);
    if (!started.Done()) return context.reporter.Fail(Failure(started));
    reporter.Message(MessageLevel::Info, "downloaded and verified, " + std::to_string(controller.image.length) +
                                             " bytes; the macro runs");
    return ExitCode::Done;
}

}  // namespace

ExitCode RunTest(CommandContext& context) {
    const CliOptions& options = context.options;
    if (options.operands.empty() || options.operands.size() > 2)
        return context.reporter.Fail({ExitCode::Usage, "test needs FILE and at most one DEVICE"});
    if (options.operands.size() == 2 && !options.like.empty())
        return context.reporter.Fail({ExitCode::Usage, "test takes a DEVICE or --like, not both"});
    const wxFileName file = AbsoluteFile(options.operands[0]);
    if (wxFileName::DirExists(file.GetFullPath()))
        return context.reporter.Fail({ExitCode::FileError, options.operands[0] + " is a folder, not a file"});
    if (!file.FileExists()) return context.reporter.Fail({ExitCode::FileError, "no such file: " + options.operands[0]});
    Failure failure;
    std::optional<MemSpecsReply> windows;
    if (!ChooseWindows(context, windows, failure)) return context.reporter.Fail(failure);

    TestSimulator simulator;
    EndOnInterrupt(context, [] { return std::string(); }, [&simulator] { simulator.Stop(); });
    std::string error;
    if (!simulator.Start(windows, error)) {
        context.window.KeepAlive();  // an interruption ended it, when one came
        return context.reporter.Fail({ExitCode::NoResponse, "the simulator did not start: " + error});
    }
    context.reporter.Message(MessageLevel::Info, "zarvo-sim started on " + simulator.Address() + " (process " +
                                                     std::to_string(simulator.ProcessId()) + ")");
    const DeviceTarget target{simulator.Address(), "127.0.0.1", {}, {}};
    context.reporter.SetDevice(target.address);
    if (!ConnectTarget(context.window, target, context.transfer, context.build, failure))
        return context.reporter.Fail(failure);
    const Outcome answered = currentController->AwaitStatus();
    if (!answered.Done()) return context.reporter.Fail(Failure(answered));

    // A macro may send its first texts, or fault, before the reply that shows it running.
    std::vector<std::string> early;
    context.window.onDeviceText = [&early](const std::string& text) { early.push_back(text); };
    const ExitCode started = DownloadAndStart(context, file);
    context.window.onDeviceText = nullptr;
    if (started != ExitCode::Done) return started;
    const std::optional<Watched> watched =
        WatchMacro(context, simulator, options.timeout.value_or(DefaultTimeoutSeconds), early, failure);
    if (!watched) return context.reporter.Fail(failure);
    // The values as they stand at the end, from a fresh status reply.
    const Outcome final = currentController->AwaitStatus();
    if (!final.Done()) return context.reporter.Fail(Failure(final));
    return Report(context, file, *watched);
}
