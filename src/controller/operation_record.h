#pragma once
// The record of one operation on one controller: which controller, what
// was done to it with which image, what it held before and after, and how
// it ended. zarvo --report and the window's fleet page write the same line
// for it, appended to a report file of JSON Lines.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "controller/exit_code.h"
#include "seam/outcome.h"
#include "transfer/controller_status.h"
#include "transfer/macro_image.h"

// The stored macro as a status reply gave it.
struct StoredMacroState {
    unsigned bytes = 0;
    std::uint32_t time = 0;  // seconds since 1970-01-01 00:00 UTC
};

StoredMacroState StoredMacroOf(const ControllerStatus& status);

struct OperationRecord {
    std::string time;       // when it ended, UTC: "2027-01-04T01:02:03.456Z"
    std::string serial;     // empty: not known
    std::string device;     // the controller's address; empty: none was found
    std::string adapter;    // the local address it was reached through; empty: none
    std::string operation;  // "download", "verify", "upload", "run", "stop", "autorun on", "status", ...
    std::optional<std::string> imageSha256;  // the image sent, compared or read back
    std::optional<std::size_t> imageBytes;
    std::optional<StoredMacroState> before;  // the status read before the operation
    std::optional<StoredMacroState> after;   // and after it
    std::optional<int> attempts;             // download attempts used
    ExitCode exitCode = ExitCode::Done;
    std::string text;  // the failure's message; empty on success

    // The image's SHA-256 and length.
    void TakeImage(const MacroImage& image);
    // How it ended: the exit code of the outcome's kind, its text as zarvo
    // prints it (none when done), and the time now.
    void End(const Outcome& outcome);
    // The same for a code and a message, the time now.
    void End(ExitCode code, const std::string& message);
};

// The text of the record of a controller a fleet never started.
inline constexpr const char* NotStartedText = "not started";
// The exit code of the controllers a fleet never started: an interruption's
// when it was interrupted or nothing failed, else that of the first failure
// among the controllers it started (in their order), which stopped the starts.
ExitCode NotStartedCode(bool interrupted, ExitCode firstFailure);

// The record as one line of JSON, its newline included. Every field is
// there, null where it has no value: time, serial, device, adapter,
// operation, image_sha256, image_bytes, macro_bytes_before,
// macro_time_before, macro_bytes_after, macro_time_after, attempts,
// outcome (the exit code's name), exit_code, text.
std::string RecordLine(const OperationRecord& record);

// Appends the record's line to the report file (made when missing).
// Several writers at once, in this program or others, each add whole
// lines. A file error when it could not: "Error writing file NAME (reason)".
Outcome AppendRecord(const std::string& reportFile, const OperationRecord& record);
