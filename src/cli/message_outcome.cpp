/*
 * Gives an outcome's message its level and turns toolkit strings into UTF-8.
 */
#include "cli/message_outcome.h"

MessageLevel LevelOf(OutcomeKind kind) {
    switch (kind) {
        case OutcomeKind::Done:
            return MessageLevel::Info;
        case OutcomeKind::Notice:
            return MessageLevel::Warning;
        // Any other kind counts as an error, including one added later without a case here.
        default:
            return MessageLevel::Error;
    }
}

std::string Utf8(const wxString& text) {
    const wxScopedCharBuffer utf8 = text.utf8_str();
    // The length is passed along so that a null character inside the text does not cut it short.
    return std::string(utf8.data(), utf8.length());
}
