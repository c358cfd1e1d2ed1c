#include "cli/fleet_build.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <memory>

#include <wx/filefn.h>
#include <wx/log.h>

#include "cli/memory_windows.h"
#include "cli/roster_file.h"
#include "controller/controller_build.h"
#include "controller/zarvo.h"
#include "discovery/discover_devices.h"
#include "macro_build/build_folder.h"
#include "macro_build/build_folder_lock.h"
#include "macro_build/kept_mem_specs.h"
#include "platform/path_text.h"
#include "platform/whole_file.h"

namespace {

using MemoryWindows = std::array<std::uint32_t, 4>;

MemoryWindows WindowsOf(const MemSpecsReply& reply) {
    return {reply.programOrigin, reply.programLength, reply.dataOrigin, reply.dataLength};
}

// The images of one fleet, in a folder of their own, removed with the object.
class FleetImages {
public:
    FleetImages() {
        folder_ = wxFileName::CreateTempFileName("zarvo-fleet");
        wxRemoveFile(folder_);
        wxMkdir(folder_);
    }
    ~FleetImages() { Remove(); }
    FleetImages(const FleetImages&) = delete;
    FleetImages& operator=(const FleetImages&) = delete;

    // Done by the object's end, unless the program ends first.
    void Remove() const {
        const wxLogNull quiet;
        wxFileName::Rmdir(folder_, wxPATH_RMDIR_RECURSIVE);
    }

    // Asks every target for its Mem Specs (keeping them) and builds the
    // source once per distinct set, into byAddress. A target without an
    // understood reply gets no image: its child builds for itself and says
    // why as it always did. Why a build failed, when one did.
    std::optional<Failure> Build(const CommandContext& context, const wxFileName& source, const std::vector<DeviceTarget>& targets) {
        TerminalWindow& window = context.window;
        // The controllers of each distinct set of memory windows, and one reply that gave it.
        struct Layout {
            MemSpecsReply reply;
            std::vector<std::string> addresses;
        };
        std::map<MemoryWindows, Layout> layouts;
        {
            // What goes wrong in asking is shown by the child that builds for itself, not twice.
            SilentWindow quiet;
            for (const DeviceTarget& target : targets) {
                const std::optional<MemSpecsReply> reply = AskMemSpecs(quiet, target, context.transfer.roundTripTrace);
                if (!reply) continue;
                Layout& layout = layouts[WindowsOf(*reply)];
                layout.reply = *reply;
                layout.addresses.push_back(target.address);
            }
        }
        window.ClearBuildPane();
        for (const auto& [windows, layout] : layouts) {
            // A controller of no address, built for with the memory windows its targets reported.
            BuildInputs build = context.build;
            build.offlineMemSpecs = layout.reply;
            Zarvo builder(window, macroImage, context.transfer, build);
            const wxString image = folder_ + wxFILE_SEP_PATH + wxString::Format("image%zu.hnc", byAddress.size());
            // The image is taken before another build can replace it.
            const BuildFolderScope buildFolder;
            const Outcome built = CompileMacroFor(window, &builder, source);
            if (!built.Done()) return Failure(built);
            if (std::optional<Failure> notCopied = CopyImage(source, image)) return notCopied;
            for (const std::string& address : layout.addresses) byAddress[address] = platform::NarrowPath(image);
        }
        return std::nullopt;
    }

    std::map<std::string, std::string> byAddress;

private:
    static std::optional<Failure> CopyImage(const wxFileName& source, const wxString& image) {
        const platform::FileWriteOutcome copied =
            platform::CopyWholeFile(platform::NarrowPath(BuiltImagePath(source)), platform::NarrowPath(image));
        if (copied.Done()) return std::nullopt;
        return Failure{ExitCode::FileError, "cannot copy the built image to " + Utf8(image) + ": " + copied.reason};
    }

    wxString folder_;
};

// Every DEVICE operand after FILE resolved before the first controller is
// served; the serial numbers among them by one scan, however many there are.
std::optional<std::vector<DeviceTarget>> OperandTargets(CommandContext& context, ExitCode& code,
                                                        std::vector<UnservedOperand>* unserved) {
    std::vector<std::string> operands(context.options.operands.begin() + 1, context.options.operands.end());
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

std::optional<std::vector<DeviceTarget>> FleetTargets(CommandContext& context, ExitCode& code, Fleet* fleet,
                                                      std::vector<UnservedOperand>* unserved) {
    if (!context.options.all) return OperandTargets(context, code, unserved);
    ScanNotes notes;
    std::vector<DeviceInfo> devices;
    // A child's start-up costs far more than its controller's answer: it
    // overlaps the scan's listening, and the child takes its controller after.
    const FleetChoice& choice = context.options.choice;
    const auto prepare = [fleet, &choice](const DeviceInfo& device) {
        if (Chosen(choice, device)) fleet->Prepare(device.texts[IpAddressText]);
    };
    const Outcome scanned = ScanNetwork(context.window, devices, &notes, fleet ? HeardSink(prepare) : HeardSink());
    if (!scanned.Done()) {
        code = context.reporter.Fail(Failure(scanned));
        return std::nullopt;
    }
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

FleetEnd ServeFleet(CommandContext& context, Fleet& fleet, const wxFileName& file,
                                   const std::vector<DeviceTarget>& targets) {
    fleet.StartClock();
    FleetImages images;
    if (file.GetExt().Upper() == "C") {
        // Ctrl-C or SIGTERM ends the build with every program it started,
        // and the children waiting for their controllers, before anything is sent.
        const InterruptEnding ending(context, [] { return std::string(); }, [&] {
            fleet.Cancel();
            images.Remove();
        });
        const std::optional<Failure> failed = images.Build(context, file, targets);
        // One that came after the build's last wait too.
        context.window.KeepAlive();
        if (failed) {
            context.reporter.Log(context.window.BuildLog());
            const JsonObject details =
                JsonObject().Add("file", Utf8(file.GetFullPath())).Add("log", context.window.BuildLog());
            return {context.reporter.Fail(*failed, details), false};
        }
    }
    for (const DeviceTarget& target : targets) fleet.Add(target, images.byAddress[target.address]);
    return {fleet.Finish()};
}
