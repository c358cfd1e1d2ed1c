/*
 * Prints the status of one connected controller, once or repeatedly for as long as the watch
 * lasts. The values are read from currentController after connecting, and during a watch
 * AwaitStatus() comes before each further print.
 */
#include <cstdio>
#include <vector>

#include <wx/datetime.h>

#include "cli/commands.h"
#include "cli/redrawn_frame.h"
#include "cli/status_json.h"
#include "platform/terminal.h"

namespace {

std::string Joined(const std::vector<std::string>& items) {
    std::string text;
    for (const std::string& item : items) text += (text.empty() ? "" : " ") + item;
    return text;
}

std::string StatusText(const Zarvo& controller, const std::string& device) {
    auto yesNo = [](bool flag) { return flag ? "yes" : "no"; };
    std::vector<std::string> registers;
    for (const std::int32_t value : controller.debugRegisters) registers.push_back(std::to_string(value));
    std::vector<std::string> floats;
    for (const float value : controller.debugFloats) floats.push_back(JsonFloat(value));
    const std::string time =
        Utf8(wxDateTime(static_cast<time_t>(controller.macroTime)).Format("%c"));
    // The size is held in words of two bytes: 100 words print as 200 bytes.
    return "device     " + device + "\n" +
           "enabled    " + yesNo(controller.macroEnabled) + "\n" +
           "autorun    " + yesNo(controller.macroAutorun) + "\n" +
           "running    " + yesNo(controller.macroRunning) + "\n" +
           "macro      " + std::to_string(2u * controller.macroWords) + " bytes, " + time + "\n" +
           "registers  " + Joined(registers) + "\n" +
           "floats     " + Joined(floats);
}

}  // namespace

ExitCode RunStatus(CommandContext& context) {
    ExitCode code = ExitCode::Done;
    const std::optional<DeviceTarget> target = ConnectSingleDevice(context, code);
    // Without a target, the exit code is the one left in code by the connection attempt.
    if (!target) return code;
    // This reference serves the whole watch, so currentController must not be replaced while the
    // loop runs.
    const Zarvo& controller = *currentController;
    if (!context.options.watch) {
        context.reporter.Result(StatusJson(controller, target->address), StatusText(controller, target->address));
        return ExitCode::Done;
    }
    // People watch one status that changes in place; scripts get one object per reply.
    const bool text = context.reporter.Mode() == OutputMode::Text;
    // The order matters: escapes are enabled only for text that goes to a terminal, so piped
    // output and JSON leave the terminal's mode alone.
    RedrawnFrame frame(text && platform::StandardOutputIsTerminal() && platform::EnableTerminalEscapes());
    const WatchTime watch(context.options.seconds);
    // The first pass does not ask Going(), so one status is printed even when the time is already
    // up.
    for (bool first = true; first || watch.Going(); first = false) {
        if (!first) {
            Pause(StatusIntervalMilliseconds);
            const Outcome answered = currentController->AwaitStatus();
            // A poll that fails ends the watch instead of printing the old values again.
            if (!answered.Done()) return context.Fail(Failure(answered));
        }
        if (text)
            frame.Show(StatusText(controller, target->address));
        else
            context.reporter.Result(StatusJson(controller, target->address), {});
    }
    return ExitCode::Done;
}
