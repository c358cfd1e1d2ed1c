#include "cli/transfer_session.h"

#include <wx/stopwatch.h>

#include "platform/path_text.h"
#include "transfer/image_sha256.h"

namespace {

// A second program's download to the same controller restarts the
// controller's count of blocks: this download's next block, or its end, no
// longer fits, and the controller refuses it with one of these.
bool MayComeFromAnotherDownload(const Outcome& outcome) {
    if (outcome.kind != OutcomeKind::Refused || !outcome.resultCode) return false;
    for (const std::uint32_t code : {112u, 113u, 116u, 117u, 118u})
        if (*outcome.resultCode == code) return true;
    return false;
}

}  // namespace

Outcome ServeTransfer(CommandContext& context, Zarvo& session, const std::string& address, const std::string& serial,
                      const wxFileName& file, bool download, bool imageLoaded) {
    TerminalWindow& window = context.window;
    Reporter& reporter = context.reporter;
    const wxStopWatch clock;
    window.showProgress = true;
    const std::string path = platform::NarrowPath(file.GetFullPath());
    Outcome outcome = imageLoaded ? Outcome() : session.Load(path);
    // The record names the image before it goes: an interrupted download's record names it too.
    if (context.record && session.image.length > 0) context.record->TakeImage(session.image);
    if (outcome.Done()) outcome = download ? session.Send() : session.Verify();
    if (context.record && download) context.record->attempts = window.DownloadAttempt();
    JsonObject details = TransferFields(file, serial);
    if (!outcome.Done()) {
        // Before the download's first block nothing of another's can break into it.
        if (download && MayComeFromAnotherDownload(outcome) && window.Pass() == ProgressPass::Download)
            reporter.Message(MessageLevel::Info, "another program may be talking to the same controller: a download "
                                                 "of its own breaks into this one's sequence of blocks");
        if (outcome.buildExitCode) details.Add("log", window.BuildLog());
        context.reporter.Fail(Failure(outcome), details);
        return outcome;
    }
    if (download && context.options.run) {
        const Outcome started = StartDownloadedMacro(session);
        if (!started.Done()) {
            context.reporter.Fail(Failure(started), details);
            return started;
        }
        details.Add("running", true);
    } else {
        details.AddNull("running");  // not started, not asked
    }
    // In microseconds: a verify of a small macro on a near controller takes less than one millisecond.
    const double seconds = clock.TimeInMicro().ToDouble() / 1e6;
    reporter.Result(JsonObject()
                        .Add("device", address)
                        .Merge(details)
                        .Add("bytes", static_cast<long long>(session.image.length))
                        .Add("image_sha256", ImageSha256(session.image))
                        .Add("verified", true)
                        .Add("attempts", download ? std::optional<int>(window.DownloadAttempt()) : std::nullopt)
                        .Add("seconds", seconds),
                    address + ": ", {download ? "downloaded and verified" : "verified", Colour::Green},
                    ", " + std::to_string(session.image.length) + " bytes" +
                        (download && context.options.run ? ", running" : ""));
    return outcome;
}

std::string SerialWanted(const CliOptions& options, WindowSeam& window, const DeviceTarget& target,
                         const RoundTripTrace& trace, const wxFileName& file) {
    const bool wanted = options.json || !options.reportFile.empty() || file.GetExt().Upper() == "C";
    return wanted ? SerialNumberOf(window, target, trace) : target.serial;
}

JsonObject TransferFields(const wxFileName& file, const std::string& serial) {
    return JsonObject()
        .Add("serial", serial.empty() ? std::nullopt : std::optional<std::string>(serial))
        .Add("file", Utf8(file.GetFullPath()));
}

Outcome StartDownloadedMacro(Zarvo& session) {
    // The download stopped the macro; the switch decides from a fresh status.
    const Outcome answered = session.AwaitStatus();
    return answered.Done() ? session.SetRunning(true) : answered;
}
