// zarvo watch against two simulated controllers: a save builds once and
// downloads with verification to each, a broken save shows its log and sends
// nothing, and a burst of saves makes one round. Ctrl-C ends it cleanly.
#include "cli_fixture.h"

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <regex>
#include <set>
#include <thread>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const char* const BrokenMacro = "int Macro(void) { return undeclared_value; }\n";

// How many processes the process has started that run now.
std::size_t ChildrenOf(pid_t parent) {
    std::size_t children = 0;
    for (const fs::directory_entry& task : fs::directory_iterator("/proc/" + std::to_string(parent) + "/task")) {
        std::ifstream listed(task.path() / "children");
        for (pid_t child = 0; listed >> child;) ++children;
    }
    return children;
}

class WatchTest : public CliTest {
protected:
    void SetUp() override {
        InstallToolchain();
        CountBuilds();
        const fs::path examples = fs::path(ZARVO_SOURCE_DIR) / "tools" / "pic32-toolchain" / "examples";
        counter = ReadFile(examples / "counter.c");
        WriteFile("counter.c", counter);
        for (const std::string address : {"127.0.0.2", "127.0.0.3"}) simulators.push_back(&Simulator(address));
    }

    void TearDown() override {
        if (pid > 0) Interrupt();
        CliTest::TearDown();
    }

    // Every build ends in one run of hex2bin: a wrapper counts them.
    void CountBuilds() const {
        const fs::path build = data / "Zarvo";
        fs::rename(build / "hex2bin", build / "hex2bin-counted");
        std::ofstream(build / "hex2bin") << "#!/bin/sh\necho build >> \"" << (folder.Path() / "builds").string()
                                         << "\"\nexec \"" << (build / "hex2bin-counted").string() << "\" \"$@\"\n";
        fs::permissions(build / "hex2bin", fs::perms::owner_all);
    }

    int Builds() const {
        const std::string lines = ReadFile(folder.Path() / "builds");
        return static_cast<int>(std::count(lines.begin(), lines.end(), '\n'));
    }

    // Starts zarvo watch in the background and waits until it watches.
    void StartWatch(const std::vector<std::string>& arguments) {
        std::vector<std::string> command = {"watch"};
        command.insert(command.end(), arguments.begin(), arguments.end());
        pid = StartZarvo(command, "watch");
        ASSERT_GT(pid, 0);
        ASSERT_TRUE(WaitForText("watch.err", "watching counter.c")) << Output();
    }

    // Ctrl-C; the exit code.
    int Interrupt() {
        const int exitCode = EndProcess(pid, SIGINT);
        pid = -1;
        return exitCode;
    }

    std::string Output() const {
        return "--- stdout\n" + ReadFile(folder.Path() / "watch.out") + "--- stderr\n" +
               ReadFile(folder.Path() / "watch.err");
    }

    // The results of the watch's standard output, summaries apart.
    std::vector<nlohmann::json> Results(std::vector<nlohmann::json>* summaries = nullptr) const {
        ZarvoRun run;
        run.out = ReadFile(folder.Path() / "watch.out");
        std::vector<nlohmann::json> results;
        std::vector<nlohmann::json> ignored;
        for (const nlohmann::json& object : run.Objects())
            (!object.contains("summary") ? results : summaries ? *summaries : ignored).push_back(object);
        return results;
    }

    void Save(const std::string& text) { WriteFile("counter.c", text); }

    std::string counter;
    std::vector<SimServer*> simulators;
    pid_t pid = -1;
};

TEST_F(WatchTest, OneSaveBuildsOnceAndDownloadsVerifiedToEachController) {
    StartWatch({"counter.c", "127.0.0.2", "127.0.0.3", "--run", "--json"});
    EXPECT_EQ(Builds(), 0) << "nothing happens before a save";
    Save(counter + "// saved\n");
    ASSERT_TRUE(WaitForText("watch.out", "\"summary\":true")) << Output();
    // The monitor of the running macros follows the round: each counter's
    // first message comes after its tenth second.
    EXPECT_TRUE(WaitForText("watch.out", "ten seconds", 2, 20s)) << Output();
    // Each monitor is a session of zarvo's own, not a program of its own.
    EXPECT_EQ(ChildrenOf(pid), 0u);
    EXPECT_EQ(Interrupt(), 0) << Output();

    EXPECT_EQ(Builds(), 1) << Output();
    std::vector<nlohmann::json> summaries;
    const std::vector<nlohmann::json> results = Results(&summaries);
    ASSERT_EQ(summaries.size(), 1u) << Output();
    EXPECT_EQ(summaries[0]["verified"], 2);
    int downloads = 0;
    for (const nlohmann::json& result : results)
        if (result.contains("verified")) {
            ++downloads;
            EXPECT_EQ(result["verified"], true);
            EXPECT_EQ(result["running"], true);
        }
    EXPECT_EQ(downloads, 2) << Output();
    for (SimServer* simulator : simulators)
        EXPECT_TRUE(simulator->Locked([](ControllerSimulator& sim) { return sim.Running(); }));
    // What each controller holds carries the saved source.
    for (const std::string device : {"127.0.0.2", "127.0.0.3"}) {
        const ZarvoRun upload = Zarvo({"upload", device + ".hnc", device});
        ASSERT_EQ(upload.exitCode, 0) << upload;
        EXPECT_EQ(ReadFile(work / (device + ".c")), counter + "// saved\n");
    }
}

TEST_F(WatchTest, ABrokenSaveShowsTheLogAndSendsNothing) {
    const std::string report = (work / "report.jsonl").string();
    StartWatch({"counter.c", "127.0.0.2", "127.0.0.3", "--report", report});
    Save(BrokenMacro);
    ASSERT_TRUE(WaitForText("watch.err", "waiting for the next save")) << Output();
    const std::string errors = ReadFile(folder.Path() / "watch.err");
    EXPECT_NE(errors.find("undeclared_value"), std::string::npos) << Output();
    EXPECT_NE(errors.find("error: BUILD FAILED (exit code "), std::string::npos) << Output();
    for (SimServer* simulator : simulators)
        EXPECT_TRUE(simulator->Locked([](ControllerSimulator& sim) { return sim.Stored().words.empty(); }));
    EXPECT_EQ(ReadFile(folder.Path() / "watch.out"), "") << Output();

    // The next save that builds goes out.
    Save(counter);
    ASSERT_TRUE(WaitForText("watch.out", "summary: 2 found, 2 served and verified, 0 failed")) << Output();
    // Each controller's line says what the round did, as a download alone does.
    for (const std::string device : {"127.0.0.2", "127.0.0.3"})
        EXPECT_TRUE(std::regex_search(ReadFile(folder.Path() / "watch.out"),
                                      std::regex(device + ": downloaded and verified, \\d+ bytes\n")))
            << Output();
    EXPECT_EQ(Interrupt(), 0) << Output();
    for (SimServer* simulator : simulators)
        EXPECT_FALSE(simulator->Locked([](ControllerSimulator& sim) { return sim.Stored().words.empty(); }));
    // Each round a line per controller: the broken one's, nothing sent, then the download's.
    ZarvoRun lines;
    lines.out = ReadFile(report);
    const std::vector<nlohmann::json> records = lines.Objects();
    ASSERT_EQ(records.size(), 4u) << lines.out;
    for (std::size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(records[i]["operation"], "download") << records[i];
        EXPECT_EQ(records[i]["outcome"], i < 2 ? "build_failed" : "done") << records[i];
        if (i < 2) continue;
        SimServer* simulator = simulators[records[i]["device"] == "127.0.0.2" ? 0 : 1];
        EXPECT_EQ(records[i]["macro_bytes_after"],
                  simulator->Locked([](ControllerSimulator& sim) { return sim.Stored().words.size() * 2; }))
            << records[i];
    }
    std::set<std::string> devices;
    for (const nlohmann::json& record : records) devices.insert(record["device"].get<std::string>());
    EXPECT_EQ(devices, (std::set<std::string>{"127.0.0.2", "127.0.0.3"}));
}

TEST_F(WatchTest, TwoSavesFiftyMillisecondsApartMakeOneRound) {
    StartWatch({"counter.c", "127.0.0.2", "127.0.0.3", "--json"});
    Save(counter + "// first\n");
    std::this_thread::sleep_for(50ms);
    Save(counter + "// second\n");
    ASSERT_TRUE(WaitForText("watch.out", "\"summary\":true")) << Output();
    // Well past the settling time: no second round comes.
    std::this_thread::sleep_for(2s);
    EXPECT_EQ(Interrupt(), 0) << Output();
    std::vector<nlohmann::json> summaries;
    Results(&summaries);
    EXPECT_EQ(summaries.size(), 1u) << Output();
    EXPECT_EQ(Builds(), 1) << Output();
    const ZarvoRun upload = Zarvo({"upload", "back.hnc", "127.0.0.2"});
    EXPECT_EQ(ReadFile(work / "back.c"), counter + "// second\n") << upload;
}

// The monitor after a round finds a controller gone silent: Ctrl-C then
// ends the watch with that failure.
TEST_F(WatchTest, AControllerGoneSilentSinceTheRoundEndsTheWatchAsAFailure) {
    StartWatch({"counter.c", "127.0.0.2", "127.0.0.3", "--run"});
    Save(counter + "// saved\n");
    ASSERT_TRUE(WaitForText("watch.out", "summary: 2 found")) << Output();
    simulators.front()->Stop();
    EXPECT_TRUE(WaitForText("watch.err", "127.0.0.2: warning: the controller has stopped answering", 1, 30s))
        << Output();
    EXPECT_EQ(Interrupt(), 2) << Output();
}

}  // namespace
