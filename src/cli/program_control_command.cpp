#include "cli/commands.h"

namespace {

struct ControlRequest {
    std::string deviceOperand;
    bool autorun = false;  // false: the running flag
    bool wanted = false;
};

bool ReadRequest(const CliOptions& options, ControlRequest& request, std::string& error) {
    const std::vector<std::string>& operands = options.operands;
    if (options.command != "autorun") {
        if (operands.size() != 1) {
            error = options.command + " needs one DEVICE";
            return false;
        }
        request = {operands[0], false, options.command == "run"};
        return true;
    }
    if (operands.size() != 2 || (operands[0] != "on" && operands[0] != "off")) {
        error = "autorun needs on or off, then one DEVICE";
        return false;
    }
    request = {operands[1], true, operands[0] == "on"};
    return true;
}

}  // namespace

ExitCode RunProgramControl(CommandContext& context) {
    ControlRequest request;
    std::string error;
    if (!ReadRequest(context.options, request, error)) return context.reporter.Fail({ExitCode::Usage, error});
    Failure failure;
    const std::optional<DeviceTarget> target = ConnectAnswering(context, request.deviceOperand, failure);
    if (!target) return context.reporter.Fail(failure);

    Zarvo& controller = *currentController;
    // Only a state that differs from the one just read is switched.
    const bool changed = (request.autorun ? controller.macroAutorun : controller.macroRunning) != request.wanted;
    const Outcome switched =
        request.autorun ? controller.SetAutorun(request.wanted) : controller.SetRunning(request.wanted);
    if (!switched.Done()) return context.reporter.Fail(Failure(switched));
    const char* flag = request.autorun ? "autorun" : "running";
    const std::string word = request.autorun ? (request.wanted ? "autorun on" : "autorun off")
                                             : (request.wanted ? "running" : "stopped");
    context.reporter.Result(JsonObject().Add("device", target->address).Add(flag, request.wanted).Add("changed", changed),
                            target->address + ": " + word + (changed ? "" : " (already)"));
    return ExitCode::Done;
}
