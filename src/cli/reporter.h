#pragma once
// Where a command's results, messages and progress go: plain text for people,
// one JSON object per line under --json, or the record of one controller of
// a fleet, which the fleet prints.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "cli/colour.h"
#include "cli/message_outcome.h"
#include "cli/progress_bar.h"
#include "controller/exit_code.h"
#include "controller/json_object.h"

enum class OutputMode { Text, Json, Recorded };
// How much besides results and errors: --quiet, the default, --verbose.
enum class Verbosity { Quiet, Normal, Verbose };
// How text that came from outside reaches a terminal: with its control
// characters shown (visible_text.h), or as it came (--raw).
enum class OutsideText { Visible, Raw };

// The verdict of a result's line, in its colour on a terminal.
struct Verdict {
    std::string words;
    Colour colour;
};

// Why a command failed.
struct Failure {
    Failure() = default;
    Failure(ExitCode code, std::string message, std::optional<std::uint32_t> resultCode = std::nullopt,
            bool shown = false)
        : code(code), message(std::move(message)), resultCode(resultCode), shown(shown) {}
    // The failure an outcome of the core means: its exit code by its kind,
    // its text as the terminal shows it; shown when its box was.
    explicit Failure(const Outcome& outcome)
        : Failure(ExitCodeOf(outcome.kind), MessageText(outcome), outcome.resultCode, outcome.shown) {}

    ExitCode code = ExitCode::Done;
    std::string message;
    std::optional<std::uint32_t> resultCode;  // a controller's refusal
    bool shown = false;                       // printed already, as the box of the outcome it came from
};

// What a recording reporter is handed instead of printing: everything,
// whatever the verbosity, for the one who prints it to choose.
class ReportRecord {
public:
    virtual ~ReportRecord() = default;
    virtual void Message(MessageLevel level, const std::string& text) = 0;
    // The result as its JSON object, and as its line for people as a terminal shows it.
    virtual void Result(const std::string& json, const std::string& shownLine) = 0;
    virtual void Progress(const std::string& stage, int value, int range) = 0;
};

class Reporter {
public:
    explicit Reporter(OutputMode mode, Verbosity verbosity = Verbosity::Normal,
                      OutsideText outside = OutsideText::Visible);
    // Prints nothing: hands every message, result and progress to the record.
    explicit Reporter(ReportRecord& record);

    OutputMode Mode() const { return mode_; }
    Verbosity Level() const { return verbosity_; }
    OutsideText Outside() const { return outside_; }
    // Text as this reporter puts it on a terminal. Every text it prints goes
    // through here; so does what a command prints itself.
    std::string Shown(const std::string& text) const;
    // The controller the output is about; it labels messages and results.
    void SetDevice(const std::string& device);
    const std::string& Device() const { return device_; }

    // A message box of the core, or a note of the command itself.
    void Message(MessageLevel level, const std::string& text);
    // One result: the object under --json, the line (if any) on standard output otherwise.
    void Result(const JsonObject& object, const std::string& textLine);
    // One result whose line holds a verdict, in its colour, between the text before and after it.
    void Result(const JsonObject& object, const std::string& before, const Verdict& verdict, const std::string& after);
    // Reports the failure (with the object's extra fields under --json) and
    // returns its exit code.
    ExitCode Fail(const Failure& failure, const JsonObject& extra = {});
    // Fields every failure from now on carries unless it brings its own:
    // the file a command works on, the controller's serial number.
    void SetFailureFields(JsonObject fields) { failureFields_ = std::move(fields); }
    // The failure reported last; none while none was.
    const std::optional<Failure>& LastFailure() const { return lastFailure_; }
    void Progress(const std::string& stage, int value, int range);
    // Text for people only (the build log of `zarvo build`): standard output
    // in text mode, nothing otherwise.
    void Text(const std::string& text);
    // Text for people beside the results (a build's log while a download
    // waits for it): standard error in text mode, nothing otherwise. The next
    // message starts on a line of its own.
    void Log(const std::string& text);

private:
    JsonObject Labelled() const;
    void ShowResult(const JsonObject& object, const std::string& shownLine);

    void EndLogLine();

    OutputMode mode_;
    ReportRecord* record_ = nullptr;  // Recorded: where everything goes
    Verbosity verbosity_;
    OutsideText outside_;
    bool logLineOpen_ = false;
    std::string device_;
    ProgressBar bar_;
    std::optional<Failure> lastFailure_;
    JsonObject failureFields_;
};

// Adds the fields a failure object always carries, as null, where the object has none.
JsonObject& WithEveryFailureField(JsonObject& object);

// The words for a level in messages: "error", "warning", "note".
const char* LevelName(MessageLevel level);
// "zarvo: DEVICE: error: TEXT" on one line; a box's own "ERROR: " is not repeated.
std::string MessageLine(const std::string& device, MessageLevel level, const std::string& text, bool coloured);
// Text of several lines as one line; a carriage return that ends no line stays.
std::string OneLine(const std::string& text);
