#include "cli/operation_report.h"

#include "platform/appended_line.h"
#include "platform/path_text.h"

namespace {

// The command, and autorun's setting: "autorun on".
std::string OperationName(const CliOptions& options) {
    if (options.command == "autorun" && !options.operands.empty()) return "autorun " + options.operands[0];
    return options.command;
}

}  // namespace

std::optional<Failure> ReportFileRefusal(const CliOptions& options) {
    if (options.reportFile.empty()) return std::nullopt;
    const platform::FileWriteOutcome appendable = platform::CheckAppendable(options.reportFile);
    if (appendable.Done()) return std::nullopt;
    return Failure(Outcome::WriteErrorAt(platform::WidePath(options.reportFile), appendable.reason));
}

void BeginRecord(CommandContext& context, const std::string& operand) {
    if (context.options.reportFile.empty()) return;
    OperationRecord record;
    record.operation = OperationName(context.options);
    // Until the operand is resolved, it is all that is known of the controller.
    (NamesBySerial(operand) ? record.serial : record.device) = operand;
    context.record = record;
}

void RecordController(CommandContext& context, DeviceTarget& target, const Zarvo* answered) {
    if (!context.record) return;
    OperationRecord& record = *context.record;
    record.device = target.address;
    record.adapter = target.adapter;
    if (answered) {
        target.serial = SerialNumberOf(context.window, target, context.transfer.roundTripTrace);
        record.before = StoredMacroOf(*answered);
    }
    if (!target.serial.empty()) record.serial = target.serial;
}

ExitCode EndRecord(CommandContext& context, ExitCode code, Zarvo* session) {
    if (!context.record) return code;
    OperationRecord record = *context.record;
    context.record.reset();
    if (session && record.before && code != ExitCode::NoResponse && session->AwaitStatus().Done())
        record.after = StoredMacroOf(*session);
    const std::optional<Failure>& failure = context.reporter.LastFailure();
    record.End(code, code == ExitCode::Done || !failure ? std::string() : failure->message);
    const Outcome appended = AppendRecord(context.options.reportFile, record);
    if (appended.Done()) return code;
    // The operation's own failure stays the exit code; the lost record is told either way.
    const ExitCode recordCode = context.reporter.Fail(Failure(appended));
    return code == ExitCode::Done ? recordCode : code;
}
