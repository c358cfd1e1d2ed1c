#include <cstdio>
#include <vector>

#include <wx/datetime.h>

#include "cli/commands.h"
#include "cli/device_operands.h"
#include "cli/fleet_work.h"
#include "cli/inventory_table.h"
#include "cli/redrawn_frame.h"
#include "cli/status_json.h"
#include "platform/terminal.h"

namespace {

std::string Joined(const std::vector<std::string>& items) {
    std::string text;
    for (const std::string& item : items) text += (text.empty() ? "" : " ") + item;
    return text;
}

std::string Or(const std::string& text) { return text.empty() ? "-" : text; }

// The stored image's digest, as the detail of one controller tells it.
std::string ImageText(const StoredImageDigest& digest) {
    if (!digest.sha256) return "none stored";
    return "SHA-256 " + *digest.sha256 + (*digest.cSource ? ", with its C source" : ", no C source");
}

std::string StatusText(const StatusRow& row) {
    const ControllerStatus& status = row.status;
    auto yesNo = [](bool flag) { return flag ? "yes" : "no"; };
    std::vector<std::string> registers;
    for (const std::int32_t value : status.debugRegisters) registers.push_back(std::to_string(value));
    std::vector<std::string> floats;
    for (const float value : status.debugFloats) floats.push_back(JsonFloat(value));
    // A controller that tells no time says 0, which is no moment of 1970.
    const std::string time =
        status.macroTime == 0 ? "no time" : Utf8(wxDateTime(static_cast<time_t>(status.macroTime)).Format("%c"));
    return "device     " + row.target.address + "\n" +
           "serial     " + Or(row.target.serial) + "\n" +
           "hardware   " + Or(row.target.hardware) + "\n" +
           "enabled    " + yesNo(status.macroEnabled) + "\n" +
           "autorun    " + yesNo(status.macroAutorun) + "\n" +
           "running    " + yesNo(status.macroRunning) + "\n" +
           "macro      " + std::to_string(MacroBytes(status)) + " bytes, " + time + "\n" +
           (row.digest ? "image      " + ImageText(*row.digest) + "\n" : "") +
           "registers  " + Joined(registers) + "\n" +
           "floats     " + Joined(floats);
}

// What status shows of the controller at the target, which has answered a
// status query: who it is, and with checksum what its stored image is.
Outcome ReadStatusRow(Zarvo& controller, const DeviceTarget& target, bool checksum, const RoundTripTrace& trace,
                      StatusRow& row) {
    row = {Identified(controller.window, target, trace), controller, std::nullopt};
    if (!checksum) return {};
    row.digest = StoredImageDigest{};
    // A controller that reports no macro has no image to read back.
    if (controller.macroWords == 0) return {};
    return DigestStoredImage(controller, controller, *row.digest);
}

// The inventory: one line or object per controller, in address order.
ExitCode RunInventory(CommandContext& context) {
    const bool checksum = context.options.checksum;
    const auto work = [checksum](CommandContext& member, Zarvo& session, const DeviceTarget& target) {
        StatusRow row;
        const Outcome read = ReadStatusRow(session, target, checksum, member.transfer.roundTripTrace, row);
        if (read.Done()) member.reporter.Result(StatusJson(row), InventoryLine(row, checksum));
        return read;
    };
    return ServeEach(context, 0, work, {InventoryHeadings(checksum)});
}

}  // namespace

ExitCode RunStatus(CommandContext& context) {
    const CliOptions& options = context.options;
    const std::string misfit = DeviceNamingMisfit(options, 0, "status needs ");
    if (!misfit.empty()) return context.reporter.Fail({ExitCode::Usage, misfit});
    if (!NamesOneDevice(options, 0)) {
        if (options.watch)
            return context.reporter.Fail({ExitCode::Usage, "--watch shows one controller: status --watch takes one DEVICE"});
        return RunInventory(context);
    }
    Failure failure;
    const std::optional<DeviceTarget> target = ConnectAnswering(context, options.operands[0], failure);
    if (!target) return context.reporter.Fail(failure);
    Zarvo& controller = *currentController;
    StatusRow row;
    const Outcome read = ReadStatusRow(controller, *target, options.checksum, context.transfer.roundTripTrace, row);
    if (!read.Done()) return context.reporter.Fail(Failure(read));
    if (!options.watch) {
        context.reporter.Result(StatusJson(row), StatusText(row));
        return ExitCode::Done;
    }
    // People watch one status that changes in place; scripts get one object per reply.
    const bool text = context.reporter.Mode() == OutputMode::Text;
    RedrawnFrame frame(text && platform::StandardOutputIsTerminal() && platform::EnableTerminalEscapes());
    const WatchTime watch(options.seconds);
    for (bool first = true; first || watch.Going(); first = false) {
        if (!first) {
            Pause(StatusIntervalMilliseconds, context.window);
            const Outcome answered = controller.AwaitStatus();
            if (!answered.Done()) return context.reporter.Fail(Failure(answered));
            row.status = controller;
        }
        if (text)
            frame.Show(StatusText(row));
        else
            context.reporter.Result(StatusJson(row), {});
    }
    return ExitCode::Done;
}
