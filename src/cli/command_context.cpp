#include "cli/command_context.h"

#include "cli/operation_report.h"

#include <cstdio>
#include <cstdlib>

#include "platform/terminal.h"

namespace {

// "request 0x... to 192.168.1.20: reply 0x... after 1.3 ms"; a reply taken
// at a status poll says so, since it came at some time within.
std::string RoundTripText(const RoundTrip& trip) {
    char text[120];
    std::snprintf(text, sizeof(text), "request 0x%X to %s: reply 0x%X %s %.1f ms", trip.requestType,
                  trip.device.c_str(), trip.replyType, trip.polled ? "taken at a poll within" : "after",
                  trip.milliseconds);
    return text;
}

}  // namespace

TransferOptions TransferOptionsOf(const CliOptions& options, Reporter& reporter) {
    TransferOptions transfer;
    if (options.attempts) transfer.downloadAttempts = *options.attempts;
    if (options.verbose)
        transfer.roundTripTrace = [&reporter](const RoundTrip& trip) {
            reporter.Message(MessageLevel::Info, RoundTripText(trip));
        };
    return transfer;
}

std::optional<DeviceTarget> ConnectAnswering(CommandContext& context, const std::string& operand, Failure& failure) {
    BeginRecord(context, operand);
    std::optional<DeviceTarget> target = ResolveDevice(context.window, operand, context.options.adapter, failure);
    if (!target) return std::nullopt;
    context.reporter.SetDevice(target->address);
    RecordController(context, *target);
    if (!ConnectTarget(context.window, *target, context.transfer, context.build, failure)) return std::nullopt;
    const Outcome answered = currentController->AwaitStatus();
    if (!answered.Done()) {
        failure = Failure(answered);
        return std::nullopt;
    }
    RecordController(context, *target, currentController.get());
    return target;
}

namespace {

std::function<void()> EndingOnInterrupt(CommandContext& context, std::function<std::string()> note,
                                        std::function<void()> cleanUp) {
    return [&context, note = std::move(note), cleanUp = std::move(cleanUp)] {
        if (cleanUp) cleanUp();
        const ExitCode code =
            EndRecord(context, context.reporter.Fail({ExitCode::Interrupted, "interrupted" + note()}), nullptr);
        // The core is inside a wait: the program ends here, its output flushed.
        std::exit(ToInt(code));
    };
}

}  // namespace

void EndOnInterrupt(CommandContext& context, std::function<std::string()> note, std::function<void()> cleanUp) {
    platform::CatchInterrupt();
    context.window.onInterrupt = EndingOnInterrupt(context, std::move(note), std::move(cleanUp));
}

InterruptEnding::InterruptEnding(CommandContext& context, std::function<std::string()> note,
                                 std::function<void()> cleanUp)
    : context_(context), before_(std::move(context.window.onInterrupt)) {
    context.window.onInterrupt = EndingOnInterrupt(context, std::move(note), std::move(cleanUp));
}

WatchTime::WatchTime(std::optional<double> seconds)
    : seconds_(seconds), end_(Deadline::After(seconds ? static_cast<unsigned>(*seconds * 1000) : 0)) {
    platform::CatchInterrupt();
}

bool WatchTime::Going() const { return !platform::InterruptRequested() && !(seconds_ && end_.Passed()); }
