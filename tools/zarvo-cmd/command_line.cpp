#include "command_line.h"

#include "batch_text.h"

namespace zarvo_cmd {

bool ParseCommandLine(const std::string& text, Invocation& invocation, std::string& error) {
    invocation = Invocation{};
    const std::string trimmed = TrimLeadingBlanks(text);
    if (trimmed.size() < 2 || !EqualsIgnoringCase(trimmed.substr(0, 2), "/c")) {
        error = "expected /c followed by a batch script";
        return false;
    }
    std::string command = TrimBlanks(trimmed.substr(2));
    // The interpreter's own rule for /c: a command that starts with a quote
    // loses that quote and the last one, so /c""a" 2> "b"" runs "a" 2> "b".
    if (!command.empty() && command.front() == '"') {
        const std::size_t last = command.rfind('"');
        if (last > 0) command.erase(last, 1);
        command.erase(0, 1);
    }

    std::size_t pos = 0;
    std::string script;
    if (!ReadArgument(command, pos, script) || script.empty()) {
        error = "no batch script after /c";
        return false;
    }
    const std::string rest = TrimBlanks(command.substr(pos));
    std::string log;
    if (!rest.empty()) {
        if (rest.compare(0, 2, "2>") != 0) {
            error = "only \"2> <log>\" may follow the batch script, not: " + rest;
            return false;
        }
        std::size_t logPos = 2;
        std::string extra;
        if (!ReadArgument(rest, logPos, log) || log.empty() || ReadArgument(rest, logPos, extra)) {
            error = "2> needs exactly one log file, in: " + rest;
            return false;
        }
    }

    const std::string upper = ToUpper(script);
    const auto endsWith = [&](const char* suffix) {
        const std::string tail = suffix;
        return upper.size() > tail.size() && upper.compare(upper.size() - tail.size(), tail.size(), tail) == 0;
    };
    if (!endsWith(".BAT") && !endsWith(".CMD")) {
        error = "only batch scripts (*.bat, *.cmd) can be run, not: " + script;
        return false;
    }
    invocation.scriptPath = ToForwardSlashes(script);
    invocation.logPath = ToForwardSlashes(log);
    return true;
}

}  // namespace zarvo_cmd
