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

ExitCode ExitCodeOf(OutcomeKind kind) {
    switch (kind) {
        case OutcomeKind::Done:
        case OutcomeKind::Notice:
            return ExitCode::Done;
        case OutcomeKind::NoResponse:
            return ExitCode::NoResponse;
        case OutcomeKind::Refused:
            return ExitCode::Refused;
        case OutcomeKind::Mismatch:
            return ExitCode::Mismatch;
        case OutcomeKind::BuildFailed:
        case OutcomeKind::BuildCancelled:
            return ExitCode::BuildFailed;
        case OutcomeKind::FileError:
            return ExitCode::FileError;
    }
    return ExitCode::Refused;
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
