/*
 * Builds the JSON form of a controller's status. StatusJson() merges in the arrays of
 * DebugValuesJson(), which can also be had alone.
 */
#include "cli/status_json.h"

#include <iterator>
#include <vector>

#include <wx/datetime.h>

#include "cli/terminal_window.h"

JsonObject DebugValuesJson(const Zarvo& controller) {
    return JsonObject()
        .Add("registers", std::vector<std::int32_t>(std::begin(controller.debugRegisters),
                                                    std::end(controller.debugRegisters)))
        .Add("floats", std::vector<float>(std::begin(controller.debugFloats), std::end(controller.debugFloats)));
}

JsonObject StatusJson(const Zarvo& controller, const std::string& device) {
    const wxDateTime time(static_cast<time_t>(controller.macroTime));
    // The time goes out as a number and as text: 0 gives "1970-01-01T00:00:00Z". Format() needs
    // the UTC argument, since the Z is literal and local time would otherwise stand before it.
    return JsonObject()
        .Add("device", device)
        .Add("enabled", controller.macroEnabled)
        .Add("autorun", controller.macroAutorun)
        .Add("running", controller.macroRunning)
        .Add("macro_bytes", 2u * controller.macroWords)
        .Add("macro_time", static_cast<long long>(controller.macroTime))
        .Add("macro_time_utc", Utf8(time.Format("%Y-%m-%dT%H:%M:%SZ", wxDateTime::UTC)))
        .Merge(DebugValuesJson(controller));
}
