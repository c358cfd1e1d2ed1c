#include "cli/message_outcome.h"

MessageLevel LevelOf(OutcomeKind kind) {
    switch (kind) {
        case OutcomeKind::Done:
            return MessageLevel::Info;
        case OutcomeKind::Notice:
            return MessageLevel::Warning;
        default:
            return MessageLevel::Error;
    }
}

std::string MessageText(const Outcome& outcome) {
    std::string text = Utf8(outcome.text);
    if (!outcome.path.empty() && !outcome.text.Contains(outcome.path)) text += ": " + Utf8(outcome.path);
    if (outcome.kind == OutcomeKind::BuildFailed && outcome.buildExitCode)
        text += " (exit code " + std::to_string(*outcome.buildExitCode) + ")";
    return text;
}

std::string Utf8(const wxString& text) {
    const wxScopedCharBuffer utf8 = text.utf8_str();
    return std::string(utf8.data(), utf8.length());
}
