#include <wx/stopwatch.h>

#include "cli/colour.h"
#include "cli/commands.h"
#include "cli/fleet.h"
#include "cli/macro_file.h"
#include "cli/message_outcome.h"
#include "controller/controller_build.h"
#include "discovery/discover_devices.h"
#include "macro_build/build_folder.h"
#include "platform/path_text.h"
#include "transfer/macro_image.h"

namespace {

// Starts a child for every controller the operands name, or, with --all,
// for every controller the scan finds, the moment it answers. False, after
// reporting into code, when no child could be started.
bool StartFleet(CommandContext& context, Fleet& fleet, ExitCode& code) {
    if (context.options.all) {
        DiscoverDevices([&](DeviceInfo& device) {
            fleet.Add({device.texts[IpAddressText], device.texts[AdapterIpText]});
        });
        if (fleet.Empty() && !context.window.FirstFailure())
            context.window.RecordFailure({ExitCode::NoResponse, "no controller answered the scan"});
        if (!context.window.FirstFailure()) return true;
        // The children of a scan that failed halfway still end in the summary.
        if (!fleet.Empty()) return true;
        code = context.Fail({});
        return false;
    }
    // Every operand is resolved before the first controller is served.
    const std::vector<std::string>& operands = context.options.operands;
    Failure failure;
    const auto targets = ResolveDevices(context, {operands.begin() + 1, operands.end()}, failure);
    if (!targets) {
        code = context.Fail(failure);
        return false;
    }
    for (const DeviceTarget& target : *targets) fleet.Add(target);
    return true;
}

// Starts the downloaded macro; done when the controller reports it running.
bool StartMacro(TerminalWindow& window, Failure& failure) {
    Zarvo& controller = *currentController;
    // The download stopped the macro; the toggle decides from a fresh status.
    if (!AwaitStatus(window, [](const Zarvo&) { return true; }, failure)) return false;
    if (controller.macroRunning) return true;
    controller.ToggleRun();
    return AwaitStatus(window, [](const Zarvo& state) { return state.macroRunning; }, failure);
}

// One controller, in this process.
ExitCode ServeOne(CommandContext& context, const wxFileName& file, const std::string& deviceOperand) {
    Failure failure;
    const std::optional<DeviceTarget> target = ConnectAnswering(context, deviceOperand, failure);
    if (!target) return context.Fail(failure);
    TerminalWindow& window = context.window;
    Reporter& reporter = context.reporter;
    // A build's log helps only where a person reads it as it comes; a failed build carries it.
    if (reporter.Mode() == OutputMode::Text)
        window.onBuildText = [&reporter](const std::string& text) { reporter.Log(text); };

    const wxStopWatch clock;
    const bool download = context.options.command == "download";
    window.showProgress = true;
    // The zarvo that started this one built the C source's image for this controller already.
    if (context.options.built) prebuiltImagePath = BuiltImagePath(file);
    const std::string path = platform::NarrowPath(file.GetFullPath());
    Zarvo& controller = *currentController;
    Outcome outcome = download ? controller.Download(path) : controller.Load(path);
    if (!download && outcome.Done()) outcome = controller.Verify();
    JsonObject details = JsonObject().Add("file", Utf8(file.GetFullPath()));
    if (!outcome.Done()) {
        if (outcome.kind == OutcomeKind::BuildFailed) details.Add("log", window.BuildLog());
        return context.Fail({ExitCodeOf(outcome.kind), Utf8(outcome.text), outcome.resultCode, false}, details);
    }
    if (download && context.options.run && !StartMacro(context.window, failure)) return context.Fail(failure, details);
    if (download && context.options.run) details.Add("running", true);
    const double seconds = clock.Time() / 1000.0;
    reporter.Result(JsonObject()
                        .Add("device", target->address)
                        .Merge(details)
                        .Add("bytes", static_cast<long long>(macroImageLength))
                        .Add("verified", true)
                        .Add("seconds", seconds),
                    target->address + ": " +
                        Paint(download ? "downloaded and verified" : "verified", Colour::Green,
                              StandardOutputColoured()) +
                        ", " + std::to_string(macroImageLength) + " bytes" +
                        (download && context.options.run ? ", running" : ""));
    return ExitCode::Done;
}

}  // namespace

ExitCode RunTransfer(CommandContext& context) {
    const CliOptions& options = context.options;
    const std::size_t devices = options.operands.empty() ? 0 : options.operands.size() - 1;
    if (options.operands.empty() || (devices == 0) == !options.all || (options.all && devices != 0))
        return context.reporter.Fail(
            {ExitCode::Usage, options.command + " needs FILE, then one or more DEVICEs or --all"});
    const wxFileName file = AbsoluteFile(options.operands[0]);
    if (!file.FileExists()) return context.reporter.Fail({ExitCode::FileError, "no such file: " + options.operands[0]});
    if (devices == 1 && !options.all) return ServeOne(context, file, options.operands[1]);

    Fleet fleet(context, options.command, platform::NarrowPath(file.GetFullPath()));
    ExitCode code = ExitCode::Done;
    if (!StartFleet(context, fleet, code)) return code;
    return fleet.Finish();
}
