#include "controller/operation_record.h"

#include <wx/datetime.h>

#include "controller/json_object.h"
#include "controller/outcome_text.h"
#include "platform/appended_line.h"
#include "platform/path_text.h"
#include "transfer/image_sha256.h"

namespace {

std::string NowUtc() {
    return wxDateTime::UNow().Format("%Y-%m-%dT%H:%M:%S.%lZ", wxDateTime::UTC).utf8_string();
}

// An empty text is no value.
std::optional<std::string> Given(const std::string& text) {
    return text.empty() ? std::nullopt : std::optional<std::string>(text);
}

std::optional<long long> BytesOf(const std::optional<StoredMacroState>& state) {
    return state ? std::optional<long long>(state->bytes) : std::nullopt;
}

std::optional<long long> TimeOf(const std::optional<StoredMacroState>& state) {
    return state ? std::optional<long long>(state->time) : std::nullopt;
}

}  // namespace

StoredMacroState StoredMacroOf(const ControllerStatus& status) { return {2u * status.macroWords, status.macroTime}; }

void OperationRecord::TakeImage(const MacroImage& image) {
    imageSha256 = ImageSha256(image);
    imageBytes = image.length;
}

void OperationRecord::End(const Outcome& outcome) {
    End(ExitCodeOf(outcome.kind), outcome.Done() ? std::string() : MessageText(outcome));
}

void OperationRecord::End(ExitCode code, const std::string& message) {
    exitCode = code;
    text = message;
    time = NowUtc();
}

ExitCode NotStartedCode(bool interrupted, ExitCode firstFailure) {
    return interrupted || firstFailure == ExitCode::Done ? ExitCode::Interrupted : firstFailure;
}

std::string RecordLine(const OperationRecord& record) {
    return JsonObject()
               .Add("time", record.time)
               .Add("serial", Given(record.serial))
               .Add("device", Given(record.device))
               .Add("adapter", Given(record.adapter))
               .Add("operation", record.operation)
               .Add("image_sha256", record.imageSha256)
               .Add("image_bytes", record.imageBytes ? std::optional<long long>(*record.imageBytes) : std::nullopt)
               .Add("macro_bytes_before", BytesOf(record.before))
               .Add("macro_time_before", TimeOf(record.before))
               .Add("macro_bytes_after", BytesOf(record.after))
               .Add("macro_time_after", TimeOf(record.after))
               .Add("attempts", record.attempts)
               .Add("outcome", ExitCodeName(record.exitCode))
               .Add("exit_code", ToInt(record.exitCode))
               .Add("text", record.text)
               .Text() +
           "\n";
}

Outcome AppendRecord(const std::string& reportFile, const OperationRecord& record) {
    const platform::FileWriteOutcome appended = platform::AppendLine(reportFile, RecordLine(record));
    if (appended.Done()) return {};
    return Outcome::WriteErrorAt(platform::WidePath(reportFile), appended.reason);
}
