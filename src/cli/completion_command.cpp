#include <cstdio>

#include "cli/commands.h"
#include "cli/completion_script.h"

ExitCode RunCompletion(CommandContext& context) {
    const std::vector<std::string>& operands = context.options.operands;
    const std::string script = operands.size() == 1 ? CompletionScript(operands[0]) : std::string();
    if (script.empty()) return context.reporter.Fail({ExitCode::Usage, "completion needs bash, zsh or fish"});
    std::fputs(script.c_str(), stdout);
    return ExitCode::Done;
}
