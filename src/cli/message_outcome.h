#pragma once
// What an outcome of the core means for a command-line run: how its message
// is labelled and what it says (its exit code: controller/exit_code.h). Decided by the
// outcome's kind alone; its text is only printed.

#include <string>

#include <wx/string.h>

#include "controller/exit_code.h"
#include "seam/outcome.h"

enum class MessageLevel { Info, Warning, Error };

MessageLevel LevelOf(OutcomeKind kind);

// The outcome's text as a terminal shows it. A box shows in the window the
// user is working in; on a terminal the text alone may not tell which file
// it means, so the file follows. A failed build says its exit code.
std::string MessageText(const Outcome& outcome);

// Narrow UTF-8 text of a toolkit string, for the terminal and JSON.
std::string Utf8(const wxString& text);
