#include <filesystem>

#include "cli/commands.h"
#include "cli/device_monitors.h"
#include "cli/fleet_build.h"
#include "cli/macro_file.h"
#include "cli/saved_file.h"

namespace {

constexpr unsigned SavePollMilliseconds = 50;

// One round: build (a C source, once per memory layout), download with
// verification to every controller in parallel (and start the macro with --run).
bool RunRound(CommandContext& context, const wxFileName& file, const std::vector<DeviceTarget>& targets) {
    // Each controller's line says what the round did to it, as a download alone says it.
    FleetWording wording;
    wording.ownLines = true;
    Fleet fleet(context, "download", file, wording);
    const FleetEnd end = ServeFleet(context, fleet, file, targets);
    if (!end.sent) context.reporter.Message(MessageLevel::Info, "nothing sent; waiting for the next save");
    return end.code == ExitCode::Done;
}

}  // namespace

ExitCode RunWatch(CommandContext& context) {
    const CliOptions& options = context.options;
    const std::size_t devices = options.operands.empty() ? 0 : options.operands.size() - 1;
    if (options.operands.empty() || (devices == 0) == !options.all || (options.all && devices != 0))
        return context.reporter.Fail({ExitCode::Usage, "watch needs FILE, then one or more DEVICEs or --all"});
    const wxFileName file = AbsoluteFile(options.operands[0]);
    if (!file.FileExists()) return context.reporter.Fail({ExitCode::FileError, "no such file: " + options.operands[0]});
    if (const std::optional<Failure> refused = BuildRefusal(file, context.build.includeFolder)) return context.reporter.Fail(*refused);
    ExitCode code = ExitCode::Done;
    const auto targets = FleetTargets(context, code);
    if (!targets) return code;

    SavedFile saved(std::filesystem::u8path(Utf8(file.GetFullPath())));
    const WatchTime watch(options.seconds);
    context.reporter.Message(MessageLevel::Info, "watching " + Utf8(file.GetFullName()) + " for " +
                                                     std::to_string(targets->size()) +
                                                     " controller(s): save it to send it; Ctrl-C ends");
    DeviceMonitors monitors(context);
    while (watch.Going()) {
        if (!saved.Changed()) {
            Pause(SavePollMilliseconds, context.window);
            continue;
        }
        if (!saved.Settle([&] { return watch.Going(); })) break;
        monitors.Stop();
        if (RunRound(context, file, *targets)) monitors.Start(*targets);
    }
    // A controller gone silent since the last round ends the watch as a failure.
    return monitors.Stop() ? ExitCode::Done : ExitCode::NoResponse;
}
