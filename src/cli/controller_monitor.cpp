#include "cli/controller_monitor.h"

#include <algorithm>
#include <chrono>
#include <iterator>

#include <wx/datetime.h>

#include "cli/status_json.h"
#include "platform/terminal.h"
#include "transfer/value_csv.h"

namespace {

// "14:03:07.250 " in local time, when lines carry the time; else nothing.
std::string TimeStamp(bool timed) {
    return timed ? Utf8(wxDateTime::UNow().Format("%H:%M:%S.%l ")) : std::string();
}

// A JSON line's time field: when it came, in UTC, when lines carry the time; else null.
JsonObject TimeField(bool timed) {
    return JsonObject().Add("time", timed ? std::optional<std::string>(UtcText(std::chrono::system_clock::now()))
                                          : std::nullopt);
}

// The controller's text messages cut into lines; a line is printed once its end has come.
class DeviceLines {
public:
    // asNotes: the lines go to standard error, where standard output carries
    // CSV; label starts every text line (the controller's address, among many).
    DeviceLines(Reporter& reporter, std::string device, bool timed, bool asNotes, std::string label)
        : reporter_(reporter), device_(std::move(device)), timed_(timed), asNotes_(asNotes), label_(std::move(label)) {}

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
        if (asNotes_)
            reporter_.Message(MessageLevel::Info, TimeStamp(timed_) + line);
        else
            reporter_.Result(JsonObject().Add("device", device_).Merge(TimeField(timed_)).Add("text", line),
                             label_ + TimeStamp(timed_) + line);
    }

    Reporter& reporter_;
    std::string device_;
    bool timed_;
    bool asNotes_;
    std::string label_;
    std::string pending_;
};

std::string ValuesLine(const Zarvo& controller) {
    std::string line = "registers";
    for (const std::int32_t value : controller.debugRegisters) line += " " + std::to_string(value);
    line += "  floats";
    for (const float value : controller.debugFloats) line += " " + JsonFloat(value);
    return line;
}

ValueSample Sample(const Zarvo& controller, std::chrono::steady_clock::duration sinceStart) {
    ValueSample sample;
    sample.seconds = std::chrono::duration<double>(sinceStart).count();
    sample.utc = std::chrono::system_clock::now();
    std::copy(std::begin(controller.debugRegisters), std::end(controller.debugRegisters), sample.registers.begin());
    std::copy(std::begin(controller.debugFloats), std::end(controller.debugFloats), sample.floats.begin());
    return sample;
}

}  // namespace

Outcome MonitorController(CommandContext& context, Zarvo& controller, const std::string& address, bool labelled,
                          const std::function<bool()>& going) {
    // People at a terminal see when each line came; --time asks for it anywhere, and in JSON.
    const bool timed = context.options.time ||
                       (context.reporter.Mode() == OutputMode::Text && platform::StandardOutputIsTerminal());
    // CSV rows count their seconds from the first poll, as the Plot page's do.
    const bool csv = context.options.values && context.options.csv && context.reporter.Mode() == OutputMode::Text;
    const std::string label = labelled ? address + ": " : std::string();
    DeviceLines lines(context.reporter, address, timed, csv, label);
    context.window.onDeviceText = [&](const std::string& text) { lines.Take(text); };
    std::string shownValues;
    bool wasOnline = true;
    const auto start = std::chrono::steady_clock::now();
    if (csv) context.reporter.Text(ValueCsvHeader());
    while (going()) {
        controller.PollStatus();
        if (context.options.values && ValuesLine(controller) != shownValues) {
            shownValues = ValuesLine(controller);
            if (csv)
                context.reporter.Text(ValueCsvRow(Sample(controller, std::chrono::steady_clock::now() - start)));
            else
                context.reporter.Result(
                    JsonObject().Add("device", address).Merge(TimeField(timed)).Merge(DebugValuesJson(controller)),
                    label + TimeStamp(timed) + shownValues);
        }
        if (controller.online != wasOnline) {
            wasOnline = controller.online;
            context.reporter.Message(wasOnline ? MessageLevel::Info : MessageLevel::Warning,
                                     wasOnline ? "the controller answers again" : "the controller has stopped answering");
        }
        Pause(StatusIntervalMilliseconds, context.window);
    }
    lines.Finish();
    context.window.onDeviceText = nullptr;
    // Ended while the controller is silent: a failure, already told by the warning.
    if (!wasOnline) return Outcome(OutcomeKind::NoResponse, "the controller has stopped answering").AsShown();
    return {};
}

