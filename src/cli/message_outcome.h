#pragma once
// What an outcome of the core means for a command-line run: how its message
// is labelled, and the exit code of a failure. Decided by the outcome's
// kind alone; its text is only printed.

#include "cli/exit_code.h"
#include "seam/outcome.h"

enum class MessageLevel { Info, Warning, Error };

MessageLevel LevelOf(OutcomeKind kind);

// The exit code of a failure of this kind; Done for the kinds a command goes on after.
ExitCode ExitCodeOf(OutcomeKind kind);
