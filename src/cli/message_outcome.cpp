/*
 * Translates outcome kinds into message levels and exit codes, where a Notice warns but still
 * counts as Done.
 */
#include "cli/message_outcome.h"

MessageLevel LevelOf(OutcomeKind kind) {
    switch (kind) {
        case OutcomeKind::Done:
            return MessageLevel::Info;
        case OutcomeKind::Notice:
            return MessageLevel::Warning;
        // Every kind other than Done and Notice is an error, including a cancelled build.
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
    // Reached only by a value outside the listed kinds, which then still counts as a failure.
    return ExitCode::Refused;
}
