#include "cli/reporter.h"

#include <cstdio>
#include <cstring>

#include "cli/visible_text.h"
#include "platform/terminal.h"

namespace {

// In one call: the lines of controllers served at once on threads of their own stay whole.
void PrintLine(std::FILE* stream, const std::string& line) {
    std::fputs((line + '\n').c_str(), stream);
    std::fflush(stream);
}

}  // namespace

const char* LevelName(MessageLevel level) {
    switch (level) {
        case MessageLevel::Error: return "error";
        case MessageLevel::Warning: return "warning";
        case MessageLevel::Info: break;
    }
    return "note";
}

namespace {

// A box's text says "ERROR: ..." where the line says "error:" already.
std::string WithoutLevelPrefix(const std::string& text) {
    // Only a prefix at the very start is removed, and only one.
    for (const char* prefix : {"ERROR: ", "WARNING: "})
        if (text.rfind(prefix, 0) == 0) return text.substr(std::string(prefix).size());
    return text;
}

}  // namespace

// Changes the object it is given and returns that same object. Fields already present keep their
// values.
JsonObject& WithEveryFailureField(JsonObject& object) {
    for (const char* key : {"device", "result_code", "file", "log"})
        if (!object.Has(key)) object.AddNull(key);
    return object;
}

std::string MessageLine(const std::string& device, MessageLevel level, const std::string& text, bool coloured) {
    // Indexed by the level's number, so the order must stay that of MessageLevel: Info, Warning,
    // Error.
    const Colour colours[] = {Colour::Cyan, Colour::Yellow, Colour::Red};
    return "zarvo: " + (device.empty() ? "" : device + ": ") +
           Paint(LevelName(level), colours[static_cast<int>(level)], coloured) + ": " +
           OneLine(WithoutLevelPrefix(text));
}

std::string OneLine(const std::string& text) {
    std::string line;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        if (c == '\n' || c == '\t') {
            // A box's paragraph that ends without a stop ("Please try again") ends its sentence on one line.
            const std::size_t next = text.find_first_not_of('\r', at + 1);
            const bool paragraphEnds = c == '\n' && next != std::string::npos && text[next] == '\n';
            if (paragraphEnds && !line.empty() && std::strchr(".!?:; ", line.back()) == nullptr) line += '.';
            if (!line.empty() && line.back() != ' ') line += ' ';
        } else if (c != '\r' || text[at + 1] != '\n') {
            line += c;
        }
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return line;
}

Reporter::Reporter(OutputMode mode, Verbosity verbosity, OutsideText outside)
    : mode_(mode), verbosity_(verbosity), outside_(outside), bar_({}, platform::StandardErrorIsTerminal()) {}

Reporter::Reporter(ReportRecord& record) : Reporter(OutputMode::Recorded) { record_ = &record; }

std::string Reporter::Shown(const std::string& text) const {
    return outside_ == OutsideText::Raw ? text : VisibleText(text);
}

// The bar is replaced because its label is fixed when it is made; its stage and quarter start
// afresh.
void Reporter::SetDevice(const std::string& device) {
    device_ = device;
    bar_ = ProgressBar(device, platform::StandardErrorIsTerminal());
}

// Every object names its controller, null while there is none.
JsonObject Reporter::Labelled() const {
    JsonObject object;
    if (device_.empty()) return object.AddNull("device");
    return object.Add("device", device_);
}

void Reporter::Message(MessageLevel level, const std::string& text) {
    if (verbosity_ == Verbosity::Quiet && level != MessageLevel::Error && mode_ != OutputMode::Recorded) return;
    switch (mode_) {
        case OutputMode::Text:
            bar_.Break();
            EndLogLine();
            PrintLine(stderr, MessageLine(Shown(device_), level, Shown(text), StandardErrorColoured()));
            break;
        case OutputMode::Json:
            PrintLine(stderr, Labelled().Add("level", LevelName(level)).Add("message", text).Text());
            break;
        case OutputMode::Recorded:
            record_->Message(level, OneLine(text));
            break;
    }
}

void Reporter::Result(const JsonObject& object, const std::string& textLine) { ShowResult(object, Shown(textLine)); }

void Reporter::Result(const JsonObject& object, const std::string& before, const Verdict& verdict,
                      const std::string& after) {
    const std::string painted = Paint(Shown(verdict.words), verdict.colour, StandardOutputColoured());
    ShowResult(object, Shown(before) + painted + Shown(after));
}

void Reporter::ShowResult(const JsonObject& object, const std::string& shownLine) {
    switch (mode_) {
        case OutputMode::Text:
            bar_.Break();
            if (!shownLine.empty()) PrintLine(stdout, shownLine);
            break;
        case OutputMode::Json:
            PrintLine(stdout, object.Text());
            break;
        case OutputMode::Recorded:
            record_->Result(object.Text(), shownLine);
            break;
    }
}

ExitCode Reporter::Fail(const Failure& failure, const JsonObject& extra) {
    lastFailure_ = failure;
    // The error object under --json says it all; elsewhere it is a message too.
    if (!failure.shown && mode_ != OutputMode::Json) Message(MessageLevel::Error, failure.message);
    if (mode_ == OutputMode::Text) return failure.code;
    JsonObject object = Labelled();
    object.Add("error", failure.message).Add("code", ToInt(failure.code));
    if (failure.resultCode) object.Add("result_code", static_cast<long long>(*failure.resultCode));
    Result(WithEveryFailureField(object.Merge(failureFields_).Merge(extra)), {});
    return failure.code;
}

void Reporter::Progress(const std::string& stage, int value, int range) {
    if (mode_ == OutputMode::Text && verbosity_ != Verbosity::Quiet) bar_.Show(stage, value, range);
    if (mode_ == OutputMode::Recorded) record_->Progress(stage, value, range);
}

void Reporter::Text(const std::string& text) {
    if (mode_ != OutputMode::Text) return;
    std::fputs(Shown(text).c_str(), stdout);
    std::fflush(stdout);
}

void Reporter::Log(const std::string& text) {
    if (mode_ != OutputMode::Text || verbosity_ == Verbosity::Quiet || text.empty()) return;
    std::fputs(Shown(text).c_str(), stderr);
    std::fflush(stderr);
    logLineOpen_ = text.back() != '\n';
}

void Reporter::EndLogLine() {
    if (!logLineOpen_) return;
    std::fputc('\n', stderr);
    logLineOpen_ = false;
}
