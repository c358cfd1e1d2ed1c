// Ctrl-C or SIGTERM while zarvo builds (a build, a download to one
// controller or to a fleet, a watch's round): the build ends with every
// program it started before the build folder is given back; zarvo exits
// with 130, and the next build finds nothing of it left.
#include "cli_fixture.h"
#include "support/process_group.h"

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <thread>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

struct InterruptCase {
    const char* name;
    std::vector<std::string> arguments;
    int signal;
};

class InterruptedBuild : public CliTest, public testing::WithParamInterface<InterruptCase> {
protected:
    void SetUp() override {
        InstallToolchain();
        Simulator("127.0.0.2");
        Simulator("127.0.0.3");
        const fs::path examples = fs::path(ZARVO_SOURCE_DIR) / "tools" / "pic32-toolchain" / "examples";
        WriteFile("counter.c", ReadFile(examples / "counter.c"));
        // A compiler that starts a program of its own and never ends.
        compiler = data / "Zarvo" / "pic32-gcc.exe";
        fs::rename(compiler, data / "Zarvo" / "pic32-gcc.exe.real");
        std::ofstream(compiler) << "#!/bin/sh\n/bin/sleep 600 &\necho \"$$ $!\" > \"" << pids.string() << ".new\"\n/bin/mv \""
                                << pids.string() << ".new\" \"" << pids.string() << "\"\nwait\n";
        fs::permissions(compiler, fs::perms::owner_all);
    }
    void TearDown() override {
        // A build that was not ended goes now, by its group.
        for (const pid_t left : {group, zarvoGroup})
            if (left > 0)
                for (const pid_t member : MembersOf(left)) kill(member, SIGKILL);
        CliTest::TearDown();
    }

    fs::path compiler;
    const fs::path pids = folder.Path() / "compiler.pids";
    pid_t group = -1;       // the build's
    pid_t zarvoGroup = -1;  // zarvo's
};

}  // namespace

TEST_P(InterruptedBuild, EndsEveryProgramOfTheBuildAndExitsWith130) {
    const InterruptCase& interrupt = GetParam();
    // In a group of its own, as a terminal's foreground job, which Ctrl-C reaches whole.
    const pid_t zarvo = StartZarvo(interrupt.arguments, "zarvo", true);
    ASSERT_GT(zarvo, 0);
    zarvoGroup = zarvo;
    const bool watch = interrupt.arguments.front() == "watch";
    // A watch builds on a save.
    if (watch) {
        for (const auto end = std::chrono::steady_clock::now() + 60s;
             ReadFile(folder.Path() / "zarvo.err").find("watching counter.c") == std::string::npos &&
             std::chrono::steady_clock::now() < end;)
            std::this_thread::sleep_for(20ms);
        WriteFile("counter.c", ReadFile(work / "counter.c") + "// saved\n");
    }
    pid_t compilerPid = -1, helperPid = -1;
    for (const auto end = std::chrono::steady_clock::now() + 60s;
         !(std::ifstream(pids) >> compilerPid >> helperPid) && std::chrono::steady_clock::now() < end;)
        std::this_thread::sleep_for(20ms);
    ASSERT_GT(helperPid, 0) << "the compiler never ran\n" << ReadFile(folder.Path() / "zarvo.out") << ReadFile(folder.Path() / "zarvo.err");
    group = GroupOf(compilerPid);
    ASSERT_GT(group, 0);
    ASSERT_NE(group, GroupOf(zarvo)) << "the build runs in a group of its own";
    // A fleet serves its controllers in zarvo's own process: no child waits for one.
    EXPECT_EQ(MembersOf(zarvo), std::vector<pid_t>{zarvo});

    EXPECT_EQ(EndProcess(zarvo, interrupt.signal, interrupt.signal == SIGINT), 130)
        << ReadFile(folder.Path() / "zarvo.err");
    const std::string errors = ReadFile(folder.Path() / "zarvo.err");
    EXPECT_NE(errors.find("error: interrupted"), std::string::npos) << errors;
    // An interrupted watch ends; it waits for no next save.
    const std::string output = ReadFile(folder.Path() / "zarvo.out") + errors;
    EXPECT_EQ(output.find("waiting for the next save"), std::string::npos) << output;
    // Nothing of the build is left once zarvo has ended, not even a process
    // waiting to be reaped: the compiler, its helper, the interpreter, and
    // zarvo itself.
    EXPECT_EQ(MembersOf(group), std::vector<pid_t>());
    EXPECT_EQ(MembersOf(zarvo), std::vector<pid_t>());
    EXPECT_EQ(GroupOf(compilerPid), -1);
    EXPECT_EQ(GroupOf(helperPid), -1);
    EXPECT_FALSE(fs::exists(work / "counter.hnc"));

    // The next build takes the build folder at once and builds.
    fs::rename(data / "Zarvo" / "pic32-gcc.exe.real", compiler);
    const ZarvoRun next = Zarvo({"build", "counter.c", "127.0.0.2"});
    EXPECT_EQ(next.exitCode, 0) << next;
    EXPECT_EQ((next.out + next.err).find("Waiting for another build"), std::string::npos) << next;
}

INSTANTIATE_TEST_SUITE_P(
    Signals, InterruptedBuild,
    testing::Values(InterruptCase{"BuildInterrupted", {"build", "counter.c", "127.0.0.2"}, SIGINT},
                    InterruptCase{"BuildTerminated", {"build", "counter.c", "127.0.0.2"}, SIGTERM},
                    InterruptCase{"DownloadInterrupted", {"download", "counter.c", "127.0.0.2"}, SIGINT},
                    InterruptCase{"DownloadTerminated", {"download", "counter.c", "127.0.0.2"}, SIGTERM},
                    InterruptCase{"FleetDownloadInterrupted", {"download", "counter.c", "127.0.0.2", "127.0.0.3"}, SIGINT},
                    InterruptCase{"FleetDownloadTerminated", {"download", "counter.c", "127.0.0.2", "127.0.0.3"}, SIGTERM},
                    InterruptCase{"AllDownloadInterrupted", {"download", "counter.c", "--all"}, SIGINT},
                    InterruptCase{"AllDownloadTerminated", {"download", "counter.c", "--all"}, SIGTERM},
                    InterruptCase{"WatchInterrupted", {"watch", "counter.c", "127.0.0.2"}, SIGINT},
                    InterruptCase{"FleetWatchTerminated", {"watch", "counter.c", "127.0.0.2", "127.0.0.3"}, SIGTERM}),
    [](const testing::TestParamInfo<InterruptCase>& info) { return std::string(info.param.name); });
