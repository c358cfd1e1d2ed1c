/*
 * Serves run, stop and autorun along one path. ReadRequest turns the command and its operands into
 * a ControlRequest, and Switch applies it to one controller that has answered. Several controllers
 * go through ServeEach with a copy of the request each, while a single one is connected here and
 * reached through currentController.
 */
#include "cli/commands.h"
#include "cli/device_operands.h"
#include "cli/fleet_work.h"

namespace {

struct ControlRequest {
    bool autorun = false;  // false: the running flag
    // The state the flag should have afterwards: true for run and "autorun on", false for stop and
    // "autorun off".
    bool wanted = false;
};

// The request, and where the DEVICE operands start; false with the error when the operands make no sense.
bool ReadRequest(const CliOptions& options, ControlRequest& request, std::size_t& first, std::string& error) {
    const std::vector<std::string>& operands = options.operands;
    if (options.command != "autorun") {
        request = {false, options.command == "run"};
        first = 0;
        error = DeviceNamingMisfit(options, first, options.command + " needs ");
        return error.empty();
    }
    // The first operand of autorun is the setting, so its DEVICE operands start at position 1; for
    // run and stop they start at 0.
    first = 1;
    const bool setting = !operands.empty() && (operands[0] == "on" || operands[0] == "off");
    const std::string needs = "autorun needs on or off, then ";
    // If the setting is missing or misspelt, the message names everything autorun needs. The error
    // is then never empty, so the false that the request gets as its wanted state is not acted on.
    error = setting ? DeviceNamingMisfit(options, first, needs)
                    : needs + "one or more DEVICEs, --devices-from FILE or --all";
    request = {true, setting && operands[0] == "on"};
    return error.empty();
}

// Switches the controller, which has answered a status query, as asked,
// and reports how it stands.
Outcome Switch(Reporter& reporter, Zarvo& controller, const std::string& address, const ControlRequest& request) {
    // Only a state that differs from the one just read is switched.
    const bool changed = (request.autorun ? controller.macroAutorun : controller.macroRunning) != request.wanted;
    // The comparison above must stay ahead of this call, which may alter the flag it reads.
    const Outcome switched =
        request.autorun ? controller.SetAutorun(request.wanted) : controller.SetRunning(request.wanted);
    // Returned without being reported: ServeEach reports it for its member, and RunProgramControl
    // does so for a single controller.
    if (!switched.Done()) return switched;
    const char* flag = request.autorun ? "autorun" : "running";
    const std::string word = request.autorun ? (request.wanted ? "autorun on" : "autorun off")
                                             : (request.wanted ? "running" : "stopped");
    // Running a macro that already runs gives running true and changed false, and the text line
    // ends in "running (already)".
    reporter.Result(JsonObject().Add("device", address).Add(flag, request.wanted).Add("changed", changed),
                    address + ": " + word + (changed ? "" : " (already)"));
    return {};
}

}  // namespace

ExitCode RunProgramControl(CommandContext& context) {
    ControlRequest request;
    std::size_t first = 0;
    std::string error;
    if (!ReadRequest(context.options, request, first, error)) return context.reporter.Fail({ExitCode::Usage, error});
    if (!NamesOneDevice(context.options, first))
        return ServeEach(context, first, [request](CommandContext& member, Zarvo& session, const DeviceTarget& target) {
            return Switch(member.reporter, session, target.address, request);
        });
    Failure failure;
    // currentController is used below only because a target came back from here; without one, the
    // command ends with the failure filled in.
    const std::optional<DeviceTarget> target = ConnectAnswering(context, context.options.operands[first], failure);
    if (!target) return context.reporter.Fail(failure);
    const Outcome switched = Switch(context.reporter, *currentController, target->address, request);
    return switched.Done() ? ExitCode::Done : context.reporter.Fail(Failure(switched));
}
