#pragma once
// What an outcome of the core means for a command-line run: how its message
// is labelled (its exit code and its text: controller/exit_code.h,
// controller/outcome_text.h). Decided by the outcome's kind alone; its text
// is only printed.

#include <string>

#include <wx/string.h>

#include "controller/exit_code.h"
#include "controller/outcome_text.h"
#include "seam/outcome.h"

enum class MessageLevel { Info, Warning, Error };

MessageLevel LevelOf(OutcomeKind kind);

// Narrow UTF-8 text of a toolkit string, for the terminal and JSON.
std::string Utf8(const wxString& text);
