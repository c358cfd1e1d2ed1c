/*
 * Carries the --report record of an operation from its start to the line in the file. BeginRecord
 * puts it into the context, RecordController adds the controller and its stored macro, and
 * EndRecord takes it out, completes it and appends it. Without --report the context holds no
 * record, and that alone makes the later steps do nothing. RecordUnreached does not use the
 * context: it builds and appends a record for each operation that never got to its controller.
 */
#include "cli/operation_report.h"

#include "platform/appended_line.h"
#include "platform/path_text.h"

namespace {

// The command, and autorun's setting: "autorun on"; each round of a watch downloads.
std::string OperationName(const CliOptions& options) {
    if (options.command == "autorun" && !options.operands.empty()) return "autorun " + options.operands[0];
    return options.command == "watch" ? "download" : options.command;
}

// Until the operand is resolved, it is all that is known of the controller.
OperationRecord Begun(const CliOptions& options, const std::string& operand) {
    OperationRecord record;
    record.operation = OperationName(options);
    (NamesBySerial(operand) ? record.serial : record.device) = operand;
    return record;
}

void TakeTarget(OperationRecord& record, const DeviceTarget& target) {
    record.device = target.address;
    record.adapter = target.adapter;
    // An empty serial number must not wipe out one that the operand already gave.
    if (!target.serial.empty()) record.serial = target.serial;
}

Outcome Appended(const CliOptions& options, OperationRecord& record, ExitCode code, const std::string& failure) {
    // A failure text is kept only with a failing code, so one reported during an operation that
    // still ended as Done stays out of the record.
    record.End(code, code == ExitCode::Done ? std::string() : failure);
    return AppendRecord(options.reportFile, record);
}

}  // namespace

std::optional<Failure> ReportFileRefusal(const CliOptions& options) {
    if (options.reportFile.empty()) return std::nullopt;
    const platform::FileWriteOutcome appendable = platform::CheckAppendable(options.reportFile);
    if (appendable.Done()) return std::nullopt;
    return Failure(Outcome::WriteErrorAt(platform::WidePath(options.reportFile), appendable.reason));
}

void BeginRecord(CommandContext& context, const std::string& operand) {
    if (!context.options.reportFile.empty()) context.record = Begun(context.options, operand);
}

void RecordController(CommandContext& context, DeviceTarget& target, const Zarvo* answered) {
    if (!context.record) return;
    if (answered) {
        // Asked before TakeTarget below copies the target, so that the number gets into the record
        // as well as back to the caller.
        target.serial = SerialNumberOf(context.window, target, context.transfer.roundTripTrace);
        context.record->before = StoredMacroOf(*answered);
    }
    TakeTarget(*context.record, target);
}

ExitCode EndRecord(CommandContext& context, ExitCode code, Zarvo* session) {
    if (!context.record) return code;
    OperationRecord record = *context.record;
    // Taken out of the context at once, so that a second call finds no record and appends nothing.
    context.record.reset();
    // The macro is read again only if it was read before and the controller has not stopped
    // answering. AwaitStatus must succeed first, or the session would still hold the old state;
    // when it fails, the record is appended without the later macro.
    if (session && record.before && code != ExitCode::NoResponse && session->AwaitStatus().Done())
        record.after = StoredMacroOf(*session);
    // Read before the append, whose own failure is reported further down and must not end up as
    // the operation's.
    const std::optional<Failure>& failure = context.reporter.LastFailure();
    const Outcome appended = Appended(context.options, record, code, failure ? failure->message : std::string());
    if (appended.Done()) return code;
    // The operation's own failure stays the exit code; the lost record is told either way.
    const ExitCode recordCode = context.reporter.Fail(Failure(appended));
    // With the record lost, Done becomes the file error's code, while NoResponse stays NoResponse.
    return code == ExitCode::Done ? recordCode : code;
}

ExitCode RecordUnreached(Reporter& reporter, const CliOptions& options, const std::vector<Unreached>& unreached) {
    if (options.reportFile.empty()) return ExitCode::Done;
    for (const Unreached& each : unreached) {
        OperationRecord record = Begun(options, each.operand);
        if (each.target) TakeTarget(record, *each.target);
        const Outcome appended = Appended(options, record, each.failure.code, each.failure.message);
        // Stops at the first line the file does not take, so one bad file is reported once and not
        // again for each remaining controller.
        if (!appended.Done()) return reporter.Fail(Failure(appended));
    }
    return ExitCode::Done;
}
