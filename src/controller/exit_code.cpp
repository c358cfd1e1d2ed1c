/*
 * Translates outcome kinds into exit codes, and exit codes into their JSON names. Neither switch
 * has a default, so a compiler can warn when a new enumerator is left out.
 */
#include "controller/exit_code.h"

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
        // A cancelled build shares code 5 with a failed one, so the exit code alone cannot tell
        // them apart.
        case OutcomeKind::BuildCancelled:
            return ExitCode::BuildFailed;
        case OutcomeKind::FileError:
            return ExitCode::FileError;
    }
    // Reached only by a kind without a case, which thus never passes for success.
    return ExitCode::Refused;
}

const char* ExitCodeName(ExitCode code) {
    switch (code) {
        case ExitCode::Done: return "done";
        case ExitCode::Usage: return "usage";
        case ExitCode::NoResponse: return "no_response";
        case ExitCode::Refused: return "refused";
        case ExitCode::Mismatch: return "mismatch";
        case ExitCode::BuildFailed: return "build_failed";
        case ExitCode::FileError: return "file_error";
        case ExitCode::Unmet: return "unmet";
        case ExitCode::TimedOut: return "timed_out";
        case ExitCode::Interrupted: return "interrupted";
    }
    // Matches the fallback above and keeps the result non-null.
    return "refused";
}
