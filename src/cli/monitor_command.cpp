
#include "cli/commands.h"
#include "cli/status_json.h"

namespace {

// The controller's text messages cut into lines; a line is printed once its end has come.
class DeviceLines {
public:
    DeviceLines(Reporter& reporter, std::string device) : reporter_(reporter), device_(std::move(device)) {}

    void Take(const std::string& text) {
        pending_ += text;
        std::size_t end;
        while ((end = pending_.find('\n')) != std::string::npos) {
            Print(pending_.substr(0, end));
            pending_.erase(0, end + 1);
        }
    }

    void Finish() {
        if (!pending_.empty()) Print(pending_);
        pending_.clear();
    }

private:
    void Print(std::string line) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        reporter_.Result(JsonObject().Add("device", device_).Add("text", line), line);
    }

    Reporter& reporter_;
    std::string device_;
    std::string pending_;
};

std::string ValuesLine(const Zarvo& controller) {
    std::string line = "registers";
    for (const std::int32_t value : controller.debugRegisters) line += " " + std::to_string(value);
    line += "  floats";
    for (const float value : controller.debugFloats) line += " " + JsonFloat(value);
    return line;
}

}  // namespace

ExitCode RunMonitor(CommandContext& context) {
    ExitCode code = ExitCode::Done;
    const std::optional<DeviceTarget> target = ConnectSingleDevice(context, code);
    if (!target) return code;

    DeviceLines lines(context.reporter, target->address);
    context.window.onDeviceText = [&](const std::string& text) { lines.Take(text); };
    const WatchTime watch(context.options.seconds);
    Zarvo& controller = *currentController;
    std::string shownValues;
    bool wasOnline = true;
    while (watch.Going()) {
        controller.PollStatus();
        if (context.options.values && ValuesLine(controller) != shownValues) {
            shownValues = ValuesLine(controller);
            context.reporter.Result(JsonObject().Add("device", target->address).Merge(DebugValuesJson(controller)),
                                    shownValues);
        }
        if (controller.online != wasOnline) {
            wasOnline = controller.online;
            context.reporter.Message(wasOnline ? MessageLevel::Info : MessageLevel::Warning,
                                     wasOnline ? "the controller answers again" : "the controller has stopped answering");
        }
        Pause(StatusIntervalMilliseconds);
    }
    lines.Finish();
    return ExitCode::Done;
}
