#pragma once
// --report FILE: the record of each operation on a controller, appended to
// the file as one JSON line when it ends, whether it succeeded or not; for
// a fleet, one line per controller, also for one it never reached.

#include <optional>
#include <string>

#include "cli/command_context.h"

// Why the report file cannot take lines (no folder, no permission): the
// command is refused with it before any controller is asked anything.
// Nothing when it can, or when no --report was given. A missing file is
// made, empty.
std::optional<Failure> ReportFileRefusal(const CliOptions& options);

// With --report, the record of the operation on the controller the operand
// names is begun; without, nothing is kept.
void BeginRecord(CommandContext& context, const std::string& operand);

// The controller the operand resolved to goes into the record begun: its
// address and adapter; once its session answered, also its serial number
// (asked of it when no scan told it, and kept in target) and its stored macro.
void RecordController(CommandContext& context, DeviceTarget& target, const Zarvo* answered = nullptr);

// Appends the record begun, if any, with how the operation ended: code, and
// the text of the failure reported last. The controller's stored macro is
// read once more first through its session, when one is given and the
// controller answered. The exit code the operation ends with: its own, or,
// when only the record could not be written, that of a file error, reported.
ExitCode EndRecord(CommandContext& context, ExitCode code, Zarvo* session);

// An operation that never reached its controller: an operand that named
// none alone, or a target a fleet did not start or sent nothing to, and the
// failure that stopped it.
struct Unreached {
    std::string operand;
    std::optional<DeviceTarget> target;
    Failure failure;
};

// With --report, appends the record of each. The first line the file does
// not take is reported, and the exit code of that file error given; Done
// when all were kept, or without --report.
ExitCode RecordUnreached(Reporter& reporter, const CliOptions& options, const std::vector<Unreached>& unreached);
