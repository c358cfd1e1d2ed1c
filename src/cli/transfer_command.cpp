#include "cli/commands.h"
#include "cli/fleet_build.h"
#include "cli/macro_file.h"
#include "cli/transfer_session.h"
#include "controller/controller_build.h"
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

// One DEVICE alone: served without a fleet's summary.
ExitCode ServeOne(CommandContext& context, const wxFileName& file, const std::string& deviceOperand) {
    Failure failure;
    const std::optional<DeviceTarget> target = ConnectAnswering(context, deviceOperand, failure);
    if (!target) return context.reporter.Fail(failure);
    const std::string serial = SerialWanted(context.options, context.window, *target, context.transfer.roundTripTrace, file);
    currentController->serialNumber = serial;
    context.reporter.SetFailureFields(TransferFields(file, serial));
    TerminalWindow& window = context.window;
    Reporter& reporter = context.reporter;
    // A build's log helps only where a person reads it as it comes; a failed build carries it.
    if (reporter.Mode() == OutputMode::Text)
        window.onBuildText = [&reporter](const std::string& text) { reporter.Log(text); };
    EndOnInterrupt(context, [&window] { return InterruptionNote(window); });
    const Outcome outcome = ServeTransfer(context, *currentController, target->address, serial, file,
                                          context.options.command == "download", false);
    return ExitCodeOf(outcome.kind);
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
    context.reporter.SetFailureFields(TransferFields(file, {}));
    if (wxFileName::DirExists(file.GetFullPath()))
        return context.reporter.Fail({ExitCode::FileError, options.operands[0] + " is a folder, not a file"});
    if (!file.FileExists()) return context.reporter.Fail({ExitCode::FileError, "no such file: " + options.operands[0]});
    if (const std::optional<Failure> refused = BuildRefusal(file, context.build.includeFolder)) return context.reporter.Fail(*refused);
    if (devices == 1 && !options.all && options.devicesFrom.empty()) return ServeOne(context, file, options.operands[1]);

    Fleet fleet(context, options.command, file);
    ExitCode code = ExitCode::Done;
    const auto targets = ChooseFleet(context, fleet, 1, code);
    if (!targets) return code;
    return ServeFleet(context, fleet, file, *targets).code;
}
