// The process layer: the command interpreter started as the loader starts
// it, with real child processes.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/process.h"
#include "support/scoped_environment.h"
#include "support/shell_program.h"
#include "support/temporary_folder.h"

namespace fs = std::filesystem;

namespace {

class CommandInterpreter : public testing::Test {
protected:
    // Makes a /bin/sh program the interpreter named by ComSpec.
    ScopedEnvironment Interpreter(const std::string& body) const {
        const fs::path program = root / "interpreter";
        WriteShellProgram(program, body);
        return ScopedEnvironment("ComSpec", program.string());
    }
    std::string Read(const std::string& name) const {
        std::ifstream file(root / name, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    }

    TemporaryFolder folder{"zarvo-process"};
    const fs::path root = folder.Path();
};

}  // namespace

TEST_F(CommandInterpreter, GetsTheWholeCommandLineAsOneArgumentAndGivesItsExitCode) {
    const auto comSpec = Interpreter("printf '%s\\n' $# \"$1\" > \"" + (root / "seen").string() + "\"\nexit 42\n");
    const std::string commandLine = "/c\"\"/a b\\build.bat\" 2> \"/a b\\build.log\"\"";
    const platform::ProcessOutcome outcome = platform::RunCommandInterpreter(commandLine);
    EXPECT_TRUE(outcome.started);
    EXPECT_EQ(42, outcome.code);
    EXPECT_EQ("1\n" + commandLine + "\n", Read("seen"));
}

TEST_F(CommandInterpreter, RunsWithNoInputNoOutputAndNoOtherDescriptor) {
    // Left open across exec on purpose: the interpreter must not get it.
    const int handedDown = open("/dev/null", O_RDONLY);
    ASSERT_GE(handedDown, 0);
    const std::string seen = "\"" + (root / "seen").string() + "\"";
    const auto comSpec = Interpreter("for fd in 0 1 " + std::to_string(handedDown) +
                                     "; do if [ /proc/$$/fd/$fd -ef /dev/null ]; then printf 'null %s\\n' $fd >> " +
                                     seen + "; fi; done\nprintf '%s\\n' \"$PWD\" \"$ZARVO_PROCESS_TEST\" >> " + seen +
                                     "\n");
    ScopedEnvironment marker("ZARVO_PROCESS_TEST", "inherited");
    const platform::ProcessOutcome outcome = platform::RunCommandInterpreter("/c");
    close(handedDown);
    EXPECT_EQ(0, outcome.code);
    EXPECT_EQ("null 0\nnull 1\n" + fs::current_path().string() + "\ninherited\n", Read("seen"));
}

TEST_F(CommandInterpreter, AnInterpreterKilledByASignalFailed) {
    const auto comSpec = Interpreter("kill -KILL $$\n");
    const platform::ProcessOutcome outcome = platform::RunCommandInterpreter("/c");
    EXPECT_TRUE(outcome.started);
    EXPECT_NE(0, outcome.code);
}

TEST_F(CommandInterpreter, AMissingInterpreterGivesTheSystemsErrorCode) {
    ScopedEnvironment comSpec("ComSpec", (root / "missing").string());
    const platform::ProcessOutcome outcome = platform::RunCommandInterpreter("/c");
    EXPECT_FALSE(outcome.started);
    EXPECT_EQ(ENOENT, outcome.code);
}

TEST_F(CommandInterpreter, WithoutComSpecZarvoCmdBesideTheProgramRuns) {
    ScopedEnvironment noComSpec("ComSpec", std::nullopt);
    std::ofstream(root / "s.bat") << "ECHO OFF\nEXIT(37)";
    const platform::ProcessOutcome outcome =
        platform::RunCommandInterpreter("/c\"\"" + (root / "s.bat").string() + "\"\"");
    EXPECT_TRUE(outcome.started);
    EXPECT_EQ(37, outcome.code);
}
