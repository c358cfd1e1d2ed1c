// zarvo-cmd: runs the build script the loader writes, "build.bat", on POSIX,
// where there is no Windows command interpreter. It knows exactly the part of
// the batch language that script uses and refuses everything else.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "batch_interpreter.h"
#include "batch_script.h"
#include "command_line.h"

extern char** environ;

namespace {

const char kUsage[] =
    "Usage: zarvo-cmd /c\"\"<script.bat>\" 2> \"<log>\"\"\n"
    "Runs a batch script of the subset that the Zarvo Macro Loader's build.bat\n"
    "uses, with the script's and its programs' error output sent to <log>.\n"
    "The loader passes the whole text after the program name as one argument;\n"
    "several arguments are joined with single blanks.\n";

// Standard error of zarvo-cmd and of every program it starts goes to the log.
bool RedirectStandardError(const std::string& logPath) {
    const int log = open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (log < 0) return false;
    const bool redirected = dup2(log, STDERR_FILENO) >= 0;
    close(log);
    return redirected;
}

// POSIX keeps the low byte of an exit code; the Windows interpreter keeps 32
// bits. A failure whose low byte is zero (256, 512, ...) must not read as
// success, so it becomes 255.
int ExitStatus(int code) {
    const int lowByte = static_cast<int>(static_cast<unsigned>(code) & 0xFFu);
    return code != 0 && lowByte == 0 ? 255 : lowByte;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "/?") == 0)) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    std::string commandLine;
    for (int i = 1; i < argc; ++i) commandLine += (i > 1 ? " " : "") + std::string(argv[i]);

    zarvo_cmd::Invocation invocation;
    std::string error;
    if (!zarvo_cmd::ParseCommandLine(commandLine, invocation, error)) {
        std::fprintf(stderr, "zarvo-cmd: %s\n\n%s", error.c_str(), kUsage);
        return zarvo_cmd::kRefusedExitCode;
    }
    if (!invocation.logPath.empty() && !RedirectStandardError(invocation.logPath)) {
        std::fprintf(stderr, "The system cannot find the path specified.\n");
        return 1;
    }

    zarvo_cmd::BatchScript script;
    if (!zarvo_cmd::LoadBatchScript(invocation.scriptPath, script)) {
        std::fprintf(stderr, "%s\n", zarvo_cmd::NotRecognisedMessage(invocation.scriptPath).c_str());
        return ExitStatus(zarvo_cmd::kNotRecognisedErrorLevel);
    }
    if (!zarvo_cmd::CheckBatchScript(script, error)) {
        std::fprintf(stderr, "zarvo-cmd: %s %s\n", script.name.c_str(), error.c_str());
        return zarvo_cmd::kRefusedExitCode;
    }
    zarvo_cmd::BatchInterpreter interpreter(zarvo_cmd::BatchVariables::FromEnvironment(environ));
    const int code = interpreter.Run(script);
    std::fflush(stdout);
    return ExitStatus(code);
}
