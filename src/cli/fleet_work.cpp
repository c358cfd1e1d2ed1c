#include "cli/fleet_work.h"

#include <algorithm>
#include <memory>

#include "cli/fleet.h"
#include "cli/fleet_build.h"
#include "platform/ipv4_text.h"

ExitCode ServeEach(CommandContext& context, std::size_t first, const ControllerWork& work,
                   const FleetPrinting& printing) {
    // Each member's failure is its own; the work only says what it came to.
    const auto served = [&work](CommandContext& member, Zarvo& session, const DeviceTarget& target, MacroImage*) {
        const Outcome outcome = work(member, session, target);
        if (!outcome.Done()) member.reporter.Fail(Failure(outcome));
        return outcome;
    };
    // None of this work loads or sends an image: the sessions share one that
    // stays empty, rather than each clearing one of its own. It outlives the fleet.
    const auto unloaded = std::make_unique<MacroImage>();
    Fleet fleet(context, served, {"done", "served", true, printing.heading, printing.streamed, false});
    fleet.StartClock();
    ExitCode code = ExitCode::Done;
    std::optional<std::vector<DeviceTarget>> targets = ChooseFleet(context, fleet, first, code);
    if (!targets) return code;
    std::stable_sort(targets->begin(), targets->end(), [](const DeviceTarget& a, const DeviceTarget& b) {
        return platform::HostOrderIpv4(a.address) < platform::HostOrderIpv4(b.address);
    });
    for (const DeviceTarget& target : *targets) fleet.Add(target, unloaded.get());
    return fleet.Finish();
}
