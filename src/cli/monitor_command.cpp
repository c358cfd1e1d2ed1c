/*
 * Monitors one controller through currentController, or several through ServeEach, once the
 * operands have been found to make sense.
 */
#include "cli/commands.h"
#include "cli/controller_monitor.h"
#include "cli/device_operands.h"
#include "cli/fleet_work.h"

ExitCode RunMonitor(CommandContext& context) {
    const CliOptions& options = context.options;
    const std::string misfit = DeviceNamingMisfit(options, 0, "monitor needs ");
    if (!misfit.empty()) return context.reporter.Fail({ExitCode::Usage, misfit});
    if (!NamesOneDevice(options, 0)) {
        if (options.csv)
            return context.reporter.Fail({ExitCode::Usage, "--csv takes one DEVICE: its rows tell no controller"});
        const auto work = [](CommandContext& member, Zarvo& session, const DeviceTarget& target) {
            // Made inside the work, so each controller has a watch time of its own. The callback
            // refers to this local, so it must not be used after the work returns.
            const WatchTime watch(member.options.seconds);
            return MonitorController(member, session, target.address, true, [&watch] { return watch.Going(); });
        };
        return ServeEach(context, 0, work, {{}, true});
    }
    Failure failure;
    const std::optional<DeviceTarget> target = ConnectAnswering(context, options.operands[0], failure);
    if (!target) return context.reporter.Fail(failure);
    // Made only after the controller has answered, so the connecting comes before the watch.
    const WatchTime watch(options.seconds);
    const Outcome ended =
        MonitorController(context, *currentController, target->address, false, [&watch] { return watch.Going(); });
    return ended.Done() ? ExitCode::Done : context.reporter.Fail(Failure(ended));
}
