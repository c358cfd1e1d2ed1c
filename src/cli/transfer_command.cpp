#include <wx/stopwatch.h>

#include "cli/commands.h"
#include "cli/fleet_build.h"
#include "cli/macro_file.h"
#include "controller/controller_build.h"
#include "platform/path_text.h"
#include "transfer/macro_image.h"
#include "transfer/image_sha256.h"
#include "transfer/transfer_message.h"

namespace {

// What an interruption leaves on the controller. Once the controller
// acknowledged the start, its flash may hold part of the new macro; once it
// acknowledged the end, it holds all of it, and only the verify was cut short.
std::string InterruptionNote(const TerminalWindow& window) {
    if (window.DownloadComplete())
        return " during the verify: the download itself was complete; zarvo verify compares the controller's macro "
               "with the file";
    return window.Pass() == ProgressPass::Download ? IncompleteMacroNote : "";
}

// A second program's download to the same controller restarts the
// controller's count of blocks: this download's next block, or its end, no
// longer fits, and the controller refuses it with one of these.
bool MayComeFromAnotherDownload(const Outcome& outcome) {
    if (outcome.kind != OutcomeKind::Refused || !outcome.resultCode) return false;
    for (const std::uint32_t code : {112u, 113u, 116u, 117u, 118u})
        if (*outcome.resultCode == code) return true;
    return false;
}

// One controller, in this process.
ExitCode ServeOne(CommandContext& context, const wxFileName& file, const std::string& deviceOperand) {
    Failure failure;
    const std::optional<DeviceTarget> target = ConnectAnswering(context, deviceOperand, failure);
    if (!target) return context.reporter.Fail(failure);
    // The results name it by its serial number; a C source's Mem Specs are kept under it however it was named.
    const std::string serial = SerialNumberOf(context.window, *target, context.transfer.roundTripTrace);
    currentController->serialNumber = serial;
    TerminalWindow& window = context.window;
    Reporter& reporter = context.reporter;
    // A build's log helps only where a person reads it as it comes; a failed build carries it.
    if (reporter.Mode() == OutputMode::Text)
        window.onBuildText = [&reporter](const std::string& text) { reporter.Log(text); };

    const wxStopWatch clock;
    const bool download = context.options.command == "download";
    window.showProgress = true;
    EndOnInterrupt(context, [&window] { return InterruptionNote(window); });
    const std::string path = platform::NarrowPath(file.GetFullPath());
    Zarvo& controller = *currentController;
    Outcome outcome = download ? controller.Download(path) : controller.Load(path);
    if (!download && outcome.Done()) outcome = controller.Verify();
    if (context.record) {
        if (controller.image.length > 0) context.record->TakeImage(controller.image);
        if (download) context.record->attempts = window.DownloadAttempt();
    }
    JsonObject details = JsonObject().Add("serial", serial.empty() ? std::nullopt : std::optional<std::string>(serial))
                             .Add("file", Utf8(file.GetFullPath()));
    if (!outcome.Done()) {
        if (download && MayComeFromAnotherDownload(outcome))
            reporter.Message(MessageLevel::Info, "another program may be talking to the same controller: a download "
                                                 "of its own breaks into this one's sequence of blocks");
        if (outcome.buildExitCode) details.Add("log", window.BuildLog());
        return context.reporter.Fail(Failure(outcome), details);
    }
    if (download && context.options.run) {
        const Outcome started = StartDownloadedMacro();
        if (!started.Done()) return context.reporter.Fail(Failure(started), details);
        details.Add("running", true);
    } else {
        details.AddNull("running");  // not started, not asked
    }
    // In microseconds: a verify of a small macro on a near controller takes less than one millisecond.
    const double seconds = clock.TimeInMicro().ToDouble() / 1e6;
    reporter.Result(JsonObject()
                        .Add("device", target->address)
                        .Merge(details)
                        .Add("bytes", static_cast<long long>(controller.image.length))
                        .Add("image_sha256", ImageSha256(controller.image))
                        .Add("verified", true)
                        .Add("attempts", download ? std::optional<int>(window.DownloadAttempt()) : std::nullopt)
                        .Add("seconds", seconds),
                    target->address + ": ", {download ? "downloaded and verified" : "verified", Colour::Green},
                    ", " + std::to_string(controller.image.length) + " bytes" +
                        (download && context.options.run ? ", running" : ""));
    return ExitCode::Done;
}

}  // namespace

ExitCode RunTransfer(CommandContext& context) {
    const CliOptions& options = context.options;
    const std::size_t devices = options.operands.empty() ? 0 : options.operands.size() - 1;
    const bool named = devices != 0 || !options.devicesFrom.empty();
    if (options.operands.empty() || named == options.all)
        return context.reporter.Fail(
            {ExitCode::Usage, options.command + " needs FILE, then one or more DEVICEs, --devices-from FILE or --all"});
    const wxFileName file = AbsoluteFile(options.operands[0]);
    if (wxFileName::DirExists(file.GetFullPath()))
        return context.reporter.Fail({ExitCode::FileError, options.operands[0] + " is a folder, not a file"});
    if (!file.FileExists()) return context.reporter.Fail({ExitCode::FileError, "no such file: " + options.operands[0]});
    if (const std::optional<Failure> refused = BuildRefusal(file, context.build.includeFolder)) return context.reporter.Fail(*refused);
    if (devices == 1 && !options.all && options.devicesFrom.empty()) return ServeOne(context, file, options.operands[1]);
    if (!options.reportFile.empty())
        return context.reporter.Fail({ExitCode::Usage, "--report records the operation on one DEVICE; name one"});

    Fleet fleet(context, options.command, platform::NarrowPath(file.GetFullPath()));
    ExitCode code = ExitCode::Done;
    std::vector<UnservedOperand> unserved;
    const auto targets = FleetTargets(context, code, &fleet, &unserved);
    if (!targets) return code;
    for (const UnservedOperand& each : unserved) fleet.AddUnserved(each);
    if (options.expected) fleet.SetExpected(*options.expected);
    if (!options.devicesFrom.empty()) fleet.SetExpected(static_cast<int>(targets->size() + unserved.size()));
    return ServeFleet(context, fleet, file, *targets).code;
}
