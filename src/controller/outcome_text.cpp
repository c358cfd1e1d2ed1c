#include "controller/outcome_text.h"

std::string MessageText(const Outcome& outcome) {
    std::string text = outcome.text.utf8_string();
    if (!outcome.path.empty() && !outcome.text.Contains(outcome.path)) text += ": " + outcome.path.utf8_string();
    if (outcome.kind == OutcomeKind::BuildFailed && outcome.buildExitCode)
        text += " (exit code " + std::to_string(*outcome.buildExitCode) + ")";
    return text;
}
