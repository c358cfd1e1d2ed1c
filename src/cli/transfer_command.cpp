#include <wx/stopwatch.h>

#include "cli/commands.h"
#include "cli/fleet.h"
#include "cli/macro_file.h"
#include "transfer/macro_image.h"

namespace {

// The targets the operands or --all name; nothing, after reporting, when one
// names no controller.
std::optional<std::vector<DeviceTarget>> FleetTargets(CommandContext& context, ExitCode& code) {
    const std::vector<std::string>& operands = context.options.operands;
    if (context.options.all) {
        std::vector<DeviceTarget> targets = DistinctTargets(ScanNetwork());
        if (targets.empty() && !context.window.FirstFailure())
            context.window.RecordFailure({ExitCode::NoResponse, "no controller answered the scan"});
        if (context.window.FirstFailure()) {
            code = context.Fail({});
            return std::nullopt;
        }
        return targets;
    }
    std::vector<DeviceTarget> targets;
    for (std::size_t i = 1; i < operands.size(); ++i) {
        Failure failure;
        std::optional<DeviceTarget> target = ResolveDevice(operands[i], context.options.adapter, failure);
        if (!target) {
            code = context.Fail(failure);
            return std::nullopt;
        }
        targets.push_back(*target);
    }
    return targets;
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
        window.onBuildText = [](const std::string& text) { std::fputs(text.c_str(), stderr); };

    const wxStopWatch clock;
    const bool download = context.options.command == "download";
    const std::string path = NarrowPath(file);
    Zarvo& controller = *currentController;
    bool verified = false;
    if (download) {
        controller.DownloadMacro(path);
        verified = !window.FirstFailure() && macroImageLength != 0;
    } else {
        verified = controller.LoadMacroFile(path) && controller.VerifyMacro();
    }
    JsonObject details = JsonObject().Add("file", Utf8(file.GetFullPath()));
    if (!verified) {
        const std::optional<Failure>& reported = window.FirstFailure();
        if (reported && reported->code == ExitCode::BuildFailed) details.Add("log", window.BuildLog());
        return context.Fail({ExitCode::FileError, "the macro could not be loaded"}, details);
    }
    const double seconds = clock.Time() / 1000.0;
    reporter.Result(JsonObject()
                        .Add("device", target->address)
                        .Merge(details)
                        .Add("bytes", static_cast<long long>(macroImageLength))
                        .Add("verified", true)
                        .Add("seconds", seconds),
                    target->address + ": " + (download ? "downloaded and verified, " : "verified, ") +
                        std::to_string(macroImageLength) + " bytes");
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

    ExitCode code = ExitCode::Done;
    const std::optional<std::vector<DeviceTarget>> targets = FleetTargets(context, code);
    if (!targets) return code;
    return RunFleet(context, NarrowPath(file), *targets);
}
