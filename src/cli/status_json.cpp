#include "cli/status_json.h"

#include <iterator>
#include <vector>

#include <wx/datetime.h>

#include "cli/terminal_window.h"

namespace {

std::optional<std::string> Told(const std::string& text) {
    return text.empty() ? std::nullopt : std::optional<std::string>(text);
}

}  // namespace

JsonObject DebugValuesJson(const ControllerStatus& status) {
    return JsonObject()
        .Add("registers", std::vector<std::int32_t>(std::begin(status.debugRegisters), std::end(status.debugRegisters)))
        .Add("floats", std::vector<float>(std::begin(status.debugFloats), std::end(status.debugFloats)));
}

unsigned MacroBytes(const ControllerStatus& status) { return 2u * status.macroWords; }

std::optional<std::string> MacroTimeUtc(const ControllerStatus& status, const char* format) {
    if (status.macroTime == 0) return std::nullopt;
    return Utf8(wxDateTime(static_cast<time_t>(status.macroTime)).Format(format, wxDateTime::UTC));
}

JsonObject StatusJson(const StatusRow& row) {
    const ControllerStatus& status = row.status;
    const StoredImageDigest digest = row.digest.value_or(StoredImageDigest{});
    return JsonObject()
        .Add("device", row.target.address)
        .Add("adapter", row.target.adapter)
        .Add("serial", Told(row.target.serial))
        .Add("hardware", Told(row.target.hardware))
        .Add("enabled", status.macroEnabled)
        .Add("autorun", status.macroAutorun)
        .Add("running", status.macroRunning)
        .Add("macro_bytes", MacroBytes(status))
        .Add("macro_time", status.macroTime == 0 ? std::nullopt : std::optional<long long>(status.macroTime))
        .Add("macro_time_utc", MacroTimeUtc(status))
        .Add("image_sha256", digest.sha256)
        .Add("c_source", digest.cSource)
        .Merge(DebugValuesJson(status));
}
