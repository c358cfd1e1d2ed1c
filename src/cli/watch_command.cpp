#include <filesystem>

#include "cli/commands.h"
#include "cli/device_monitors.h"
#include "cli/fleet.h"
#include "cli/macro_file.h"
#include "cli/saved_file.h"
#include "controller/controller_build.h"
#include "discovery/discover_devices.h"
#include "macro_build/build_folder_lock.h"
#include "platform/path_text.h"

namespace {

constexpr unsigned SavePollMilliseconds = 50;

// The controllers of every round: the DEVICE operands, or what one scan finds.
std::optional<std::vector<DeviceTarget>> WatchedDevices(CommandContext& context, ExitCode& code) {
    const std::vector<std::string>& operands = context.options.operands;
    Failure failure;
    if (!context.options.all) {
        auto targets = ResolveDevices(context, {operands.begin() + 1, operands.end()}, failure);
        if (!targets) code = context.Fail(failure);
        return targets;
    }
    std::vector<DeviceTarget> targets;
    DiscoverDevices([&](DeviceInfo& device) {
        const DeviceTarget target{device.texts[IpAddressText], device.texts[AdapterIpText]};
        for (const DeviceTarget& known : targets)
            if (known.address == target.address) return;
        targets.push_back(target);
    });
    if (targets.empty()) {
        code = context.Fail({ExitCode::NoResponse, "no controller answered the scan"});
        return std::nullopt;
    }
    return targets;
}

// Builds the C source once, for the first controller's memory layout, into
// the build folder, where each download of the round takes the image from.
// False after showing the build's log.
bool BuildOnce(CommandContext& context, const wxFileName& source, const DeviceTarget& first) {
    TerminalWindow& window = context.window;
    window.ForgetFailure();
    Failure failure;
    if (!ConnectTarget(first, failure) ||
        !AwaitStatus(window, [](const Zarvo&) { return true; }, failure)) {
        context.Fail(failure);
        return false;
    }
    window.ClearBuildPane();
    int result = 0;
    {
        const BuildFolderScope buildFolder;
        result = CompileMacro(source);
    }
    currentController.reset();
    if (result == 0) return true;
    context.reporter.Log(window.BuildLog());
    context.Fail({}, JsonObject().Add("file", Utf8(source.GetFullPath())).Add("log", window.BuildLog()));
    context.reporter.Message(MessageLevel::Info, "nothing sent; waiting for the next save");
    return false;
}

// One round: build, download with verification to every controller in
// parallel (and start the macro with --run).
bool RunRound(CommandContext& context, const wxFileName& file, const std::vector<DeviceTarget>& targets) {
    const bool cSource = file.GetExt().Upper() == "C";
    if (cSource && !BuildOnce(context, file, targets.front())) return false;
    std::vector<std::string> childOptions;
    if (cSource) childOptions.push_back("--built");
    if (context.options.run) childOptions.push_back("--run");
    Fleet fleet(context, "download", platform::NarrowPath(file.GetFullPath()), childOptions);
    for (const DeviceTarget& target : targets) fleet.Add(target);
    return fleet.Finish() == ExitCode::Done;
}

}  // namespace

ExitCode RunWatch(CommandContext& context) {
    const CliOptions& options = context.options;
    const std::size_t devices = options.operands.empty() ? 0 : options.operands.size() - 1;
    if (options.operands.empty() || (devices == 0) == !options.all || (options.all && devices != 0))
        return context.reporter.Fail({ExitCode::Usage, "watch needs FILE, then one or more DEVICEs or --all"});
    const wxFileName file = AbsoluteFile(options.operands[0]);
    if (!file.FileExists()) return context.reporter.Fail({ExitCode::FileError, "no such file: " + options.operands[0]});
    ExitCode code = ExitCode::Done;
    const auto targets = WatchedDevices(context, code);
    if (!targets) return code;

    SavedFile saved(std::filesystem::u8path(Utf8(file.GetFullPath())));
    const WatchTime watch(options.seconds);
    context.reporter.Message(MessageLevel::Info, "watching " + Utf8(file.GetFullName()) + " for " +
                                                     std::to_string(targets->size()) +
                                                     " controller(s): save it to send it; Ctrl-C ends");
    DeviceMonitors monitors(context);
    while (watch.Going()) {
        if (!saved.Changed()) {
            Pause(SavePollMilliseconds);
            continue;
        }
        if (!saved.Settle([&] { return watch.Going(); })) break;
        monitors.Stop();
        if (RunRound(context, file, *targets)) monitors.Start(*targets);
    }
    return ExitCode::Done;
}
