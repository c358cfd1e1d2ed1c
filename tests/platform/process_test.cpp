// The process layer: the command interpreter started as the loader starts
// it, with real child processes.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "platform/process.h"
#include "support/scoped_environment.h"
#include "support/shell_program.h"
#include "support/temporary_folder.h"

namespace fs = std::filesystem;

namespace {

// Each test writes a small /bin/sh script, names it as the interpreter through ComSpec, and hands
// RunCommandInterpreter a command line, so what is checked is a real child process. The script
// leaves its evidence in files under root, which Read fetches after the call has returned. The
// object that sets ComSpec must therefore be in place before the run and stay in a local until it
// is over. Later tests also pass a callback that is asked during the run, and look in /proc for
// processes left behind.
class CommandInterpreter : public testing::Test {
protected:
    // Makes a /bin/sh program the interpreter named by ComSpec.
    ScopedEnvironment Interpreter(const std::string& body) const {
        const fs::path program = root / "interpreter";
        WriteShellProgram(program, body);
        return ScopedEnvironment("ComSpec", program.string());
    }
    std::string Read(const std::string& name) const {
        // A file the script never wrote reads as an empty string, so the comparison in the test
        // fails instead of this function.
        std::ifstream file(root / name, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    }

    TemporaryFolder folder{"zarvo-process"};
    // Taken from folder, so it must stay declared after it: members are initialised in the order
    // of declaration.
    const fs::path root = folder.Path();
};

}  // namespace

TEST_F(CommandInterpreter, GetsTheWholeCommandLineAsOneArgumentAndGivesItsExitCode) {
    const auto comSpec = Interpreter("printf '%s\\n' $# \"$1\" > \"" + (root / "seen").string() + "\"\nexit 42\n");
    // Spaces, quotes and backslashes in one string: split at its spaces it would arrive as five
    // arguments, and $# would print 5 instead of 1. The script uses printf '%s' because some
    // shells' echo would turn \b into a control character.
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
    // A line is written only for a descriptor that is /dev/null itself. The redirection belongs to
    // printf alone, so descriptor 1 is tested as the interpreter received it, and an inherited
    // handedDown would add a third "null" line.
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
    // Here code holds an errno value, not an exit code, so started has to be read first to know
    // which of the two it is.
    EXPECT_EQ(ENOENT, outcome.code);
}

TEST_F(CommandInterpreter, WithoutComSpecZarvoCmdBesideTheProgramRuns) {
    ScopedEnvironment noComSpec("ComSpec", std::nullopt);
    // The last line has no newline and must still run; 37 can come only from it.
    std::ofstream(root / "s.bat") << "ECHO OFF\nEXIT(37)";
    const platform::ProcessOutcome outcome =
        platform::RunCommandInterpreter("/c\"\"" + (root / "s.bat").string() + "\"\"");
    EXPECT_TRUE(outcome.started);
    EXPECT_EQ(37, outcome.code);
}

namespace {

// Whether a process of that id still runs; a zombie waiting for its reaper counts as ended.
bool Running(const std::string& pid) {
    // The third word of stat is the state letter. The file of a process that is gone cannot be
    // opened, so the read fails and the answer is false. Reading by words needs program names
    // without spaces, as here.
    std::ifstream stat("/proc/" + pid + "/stat");
    std::string ignored, state;
    return stat >> ignored >> ignored >> state && state != "Z";
}

bool EndsWithin(const std::string& pid, int milliseconds) {
    for (int waited = 0; waited < milliseconds; waited += 20) {
        if (!Running(pid)) return true;
        usleep(20000);
    }
    // One more look after the last sleep, so an end during the final 20 ms still counts.
    return !Running(pid);
}

}  // namespace

TEST_F(CommandInterpreter, IsAskedWhileItRunsAndKeepsItsExitCode) {
    const auto comSpec = Interpreter("/bin/sleep 0.3\nexit 5\n");
    int asked = 0;
    const platform::ProcessOutcome outcome = platform::RunCommandInterpreter("/c", [&] { return ++asked > 0; });
    EXPECT_EQ(5, outcome.code);
    EXPECT_FALSE(outcome.cancelled);
    // About every 20 ms for 300 ms; a loaded machine asks less often.
    EXPECT_GE(asked, 3);
}

TEST_F(CommandInterpreter, EndingItEndsEveryProgramItStarted) {
    // The interpreter starts a program that starts another; both say who they are.
    const std::string pids = (root / "pids").string();
    // exec keeps the process id, so the id the inner shell wrote is that of the sleep. The closing
    // wait keeps the interpreter alive until it is ended from outside.
    const auto comSpec = Interpreter("echo $$ >> \"" + pids + "\"\n/bin/sh -c 'echo $$ >> \"" + pids +
                                     "\"; exec /bin/sleep 60' &\nwait\n");
    const auto bothStarted = [&] {
        std::ifstream file(pids);
        std::string line;
        int lines = 0;
        while (std::getline(file, line)) ++lines;
        return lines == 2;
    };
    int askedAfterStart = 0;
    // Nothing is cancelled until both ids are in the file; then the first two answers are true and
    // the third, 3 < 3, is false and asks for the end.
    const platform::ProcessOutcome outcome = platform::RunCommandInterpreter("/c", [&] {
        if (!bothStarted()) return true;
        return ++askedAfterStart < 3;
    });
    EXPECT_TRUE(outcome.started);
    EXPECT_TRUE(outcome.cancelled);
    EXPECT_NE(0, outcome.code);
    std::istringstream started(Read("pids"));
    std::string interpreter, sleeper;
    ASSERT_TRUE(started >> interpreter >> sleeper);
    EXPECT_FALSE(Running(interpreter));
    // The sleeper is not this process's child, so its end may show a little later and is given
    // time.
    EXPECT_TRUE(EndsWithin(sleeper, 5000)) << "the program the interpreter started still runs";
}

TEST(ProcessAlive, TellsARunningProcessFromOneThatEnded) {
    EXPECT_TRUE(platform::ProcessAlive(static_cast<unsigned long>(getpid())));
    EXPECT_TRUE(platform::ProcessAlive(1)) << "the first process, which may be another user's, counts too";
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // _exit skips the exit handlers and stream buffers the child copied from the test program.
    if (child == 0) _exit(0);
    int status = 0;
    // Reaped first, because a zombie still holds its process id.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_FALSE(platform::ProcessAlive(static_cast<unsigned long>(child)));
    // To kill(), 0 means the caller's own process group, so it must not pass for a process that is
    // alive.
    EXPECT_FALSE(platform::ProcessAlive(0));
}
