#include "cli/fleet_build.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <memory>

#include "cli/memory_windows.h"
#include "cli/operation_report.h"
#include "cli/roster_file.h"
#include "cli/transfer_session.h"
#include "controller/controller_build.h"
#include "controller/zarvo.h"
#include "discovery/discover_devices.h"
#include "macro_build/kept_mem_specs.h"
#include "platform/path_text.h"

namespace {

using MemoryWindows = std::array<std::uint32_t, 4>;

MemoryWindows WindowsOf(const MemSpecsReply& reply) {
    return {reply.programOrigin, reply.programLength, reply.dataOrigin, reply.dataLength};
}

// The images of one fleet, in memory: loaded once and shared by the
// sessions that send or compare them.
class FleetImages {
public:
    // Loads FILE for every target: an image as it is, once; a C source built
    // once per distinct set of memory windows (its Mem Specs asked of every
    // target, and kept). A target without an understood reply gets no image:
    // its session builds for itself and says why, as for a controller alone.
    // Anything but Done when a load or build failed, after reporting why.
    Outcome Load(const CommandContext& context, const wxFileName& file, const std::vector<DeviceTarget>& targets) {
        const std::string path = platform::NarrowPath(file.GetFullPath());
        if (file.GetExt().Upper() != "C") {
            const Outcome loaded = LoadImage(context, context.build, path);
            for (const DeviceTarget& target : targets) byAddress_[target.address] = images_.back().get();
            return loaded;
        }
        // The controllers of each distinct set of memory windows, and one reply that gave it.
        struct Layout {
            MemSpecsReply reply;
            std::vector<std::string> addresses;
        };
        std::map<MemoryWindows, Layout> layouts;
        {
            // What goes wrong in asking is shown by the session that builds for itself, not twice.
            SilentWindow quiet;
            for (const DeviceTarget& target : targets) {
                const std::optional<MemSpecsReply> reply = AskMemSpecs(quiet, target, context.transfer.roundTripTrace);
                if (!reply) continue;
                Layout& layout = layouts[WindowsOf(*reply)];
                layout.reply = *reply;
                layout.addresses.push_back(target.address);
            }
        }
        context.window.ClearBuildPane();
        for (const auto& [windows, layout] : layouts) {
            // Built as for a controller of no address, with the memory windows its targets reported.
            BuildInputs build = context.build;
            build.offlineMemSpecs = layout.reply;
            const Outcome built = LoadImage(context, build, path);
            if (!built.Done()) return built;
            for (const std::string& address : layout.addresses) byAddress_[address] = images_.back().get();
        }
        return {};
    }

    // The image the target's session takes; null when it loads FILE itself.
    MacroImage* For(const std::string& address) const {
        const auto found = byAddress_.find(address);
        return found == byAddress_.end() ? nullptr : found->second;
    }

private:
    Outcome LoadImage(const CommandContext& context, const BuildInputs& build, const std::string& path) {
        images_.push_back(std::make_unique<MacroImage>());
        Zarvo loader(context.window, *images_.back(), context.transfer, build);
        return loader.Load(path);
    }

    std::vector<std::unique_ptr<MacroImage>> images_;
    std::map<std::string, MacroImage*> byAddress_;
};

// Every DEVICE operand after FILE resolved before the first controller is
// served; the serial numbers among them by one scan, however many there are.
std::optional<std::vector<DeviceTarget>> OperandTargets(CommandContext& context, ExitCode& code,
                                                        std::vector<UnservedOperand>* unserved, std::size_t first) {
    const std::vector<std::string>& given = context.options.operands;
    std::vector<std::string> operands(given.begin() + std::min(first, given.size()), given.end());
    Failure failure;
    // A roster says which controllers should be there: its addresses too are held against the scan.
    const bool rostered = !context.options.devicesFrom.empty();
    if (rostered && !ReadRoster(context.options.devicesFrom, operands, failure)) {
        code = context.reporter.Fail(failure);
        return std::nullopt;
    }
    DeviceScan scan;
    const bool bySerial = rostered || std::any_of(operands.begin(), operands.end(), NamesBySerial);
    if (bySerial && !ScanForSerials(context.window, scan, failure)) {
        code = context.reporter.Fail(failure);
        return std::nullopt;
    }
    const auto heard = [&scan](const DeviceTarget& target) {
        return std::any_of(scan.devices.begin(), scan.devices.end(),
                           [&](const DeviceInfo& device) { return device.texts[IpAddressText] == target.address; });
    };
    std::vector<DeviceTarget> targets;
    for (const std::string& operand : operands) {
        bool absent = false;
        std::optional<DeviceTarget> target = ResolveDeviceIn(operand, context.options.adapter, scan, failure, &absent);
        if (target && rostered && unserved && !heard(*target)) {
            unserved->push_back({operand, {ExitCode::NoResponse, "no controller at " + operand + " answered the scan"}, true});
        } else if (target) {
            targets.push_back(*target);
        } else if (unserved && failure.code != ExitCode::Usage) {
            unserved->push_back({operand, failure, absent});
        } else {
            // A mistyped operand stops them all: the user meant another controller.
            code = context.reporter.Fail(failure);
            return std::nullopt;
        }
    }
    if (bySerial) ReportScanNotes(context.reporter, scan.notes);
    return targets;
}

}  // namespace

std::optional<std::vector<DeviceTarget>> FleetTargets(CommandContext& context, ExitCode& code,
                                                      std::vector<UnservedOperand>* unserved, std::size_t first) {
    if (!context.options.all) return OperandTargets(context, code, unserved, first);
    ScanNotes notes;
    std::vector<DeviceInfo> devices;
    const Outcome scanned = ScanNetwork(context.window, devices, &notes);
    if (!scanned.Done()) {
        code = context.reporter.Fail(Failure(scanned));
        return std::nullopt;
    }
    const FleetChoice& choice = context.options.choice;
    std::vector<DeviceTarget> targets;
    for (const DeviceInfo& device : devices) {
        if (!Chosen(choice, device)) continue;
        const DeviceTarget target = TargetOf(device);
        // A controller heard on two adapters is served once.
        const auto known = [&](const DeviceTarget& each) { return each.address == target.address; };
        if (std::none_of(targets.begin(), targets.end(), known)) targets.push_back(target);
    }
    ReportScanNotes(context.reporter, notes);
    context.scanLostReplies = notes.lostReplies;
    if (notes.lostReplies > 0) context.reporter.Message(MessageLevel::Warning, LostRepliesNotice(notes.lostReplies));
    if (!targets.empty()) return targets;
    code = context.reporter.Fail({ExitCode::NoResponse, devices.empty() ? "no controller answered the scan"
                                                               : "no controller that answered the scan is chosen"});
    return std::nullopt;
}

std::optional<std::vector<DeviceTarget>> ChooseFleet(CommandContext& context, Fleet& fleet, std::size_t first,
                                                     ExitCode& code) {
    std::vector<UnservedOperand> unserved;
    std::optional<std::vector<DeviceTarget>> targets = FleetTargets(context, code, &unserved, first);
    if (!targets) return std::nullopt;
    for (const UnservedOperand& each : unserved) fleet.AddUnserved(each);
    const CliOptions& options = context.options;
    if (options.expected) fleet.SetExpected(*options.expected);
    if (!options.devicesFrom.empty()) fleet.SetExpected(static_cast<int>(targets->size() + unserved.size()));
    return targets;
}

FleetEnd ServeFleet(CommandContext& context, Fleet& fleet, const wxFileName& file,
                    const std::vector<DeviceTarget>& targets) {
    fleet.StartClock();
    FleetImages images;
    Outcome loaded;
    {
        // Ctrl-C or SIGTERM ends a build with every program it started, before anything is sent.
        const InterruptEnding ending(context, [] { return std::string(); });
        loaded = images.Load(context, file, targets);
        // One that came after the build's last wait too.
        context.window.KeepAlive();
    }
    if (!loaded.Done()) {
        JsonObject details = TransferFields(file, {});
        if (loaded.buildExitCode) {
            context.reporter.Log(context.window.BuildLog());
            details.Add("log", context.window.BuildLog());
        }
        const ExitCode code = context.reporter.Fail(Failure(loaded), details);
        // Nothing was sent to any of them: each record says why.
        std::vector<Unreached> unreached;
        for (const DeviceTarget& target : targets) unreached.push_back({target.address, target, Failure(loaded)});
        RecordUnreached(context.reporter, context.options, unreached);
        return {code, false};
    }
    for (const DeviceTarget& target : targets) fleet.Add(target, images.For(target.address));
    return {fleet.Finish(), true};
}
