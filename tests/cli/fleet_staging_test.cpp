// A fleet in stages: --jobs, --canary and --max-failures decide which
// controllers are started, against simulated controllers of which some
// refuse the download's blocks; the rest are reported "not started" and
// keep the macro they had.
#include "cli_fixture.h"

#include <signal.h>

#include <map>
#include <set>

#include "link/protocol.h"

namespace {

// Checks which controllers a staged fleet run reaches, from its exit code, its output and the
// macro each simulator holds afterwards. StartControllers must come first where a test reads that
// state: it gives every host a recognizable old macro and fills the map that Stored looks in. The
// parameterized test then sorts each host into not started, refused or verified. The other tests
// cover the text summary, wrong counts and an interruption in the middle of a download.
constexpr std::uint32_t RefusedBlockCode = 115;

// One command line with its outcome. Hosts are given by the last number of their address, and a
// host absent from started must keep its old macro.
struct StagingCase {
    const char* name;
    std::vector<std::string> options;
    std::set<int> refusing;  // hosts of 127.0.0.x that refuse every block
    // Includes the hosts that were started and then refused; the expected failures are part of
    // this set, not apart from it.
    std::set<int> started;
    int exitCode;
};

class FleetStaging : public CliTest, public testing::WithParamInterface<StagingCase> {
protected:
    // Controllers 127.0.0.2 to .6, each holding an old macro; those refusing refuse every block.
    void StartControllers(const std::set<int>& refusing) {
        for (int host = 2; host <= 6; ++host) {
            SimOptions options;
            options.serialNumber = 0x3000u + static_cast<unsigned>(host);
            if (refusing.count(host) != 0) options.refusal = {DownloadBlock, RefusedBlockCode};
            SimServer& simulator = Simulator(Address(host), options);
            // Stored before zarvo runs, so a controller that was never served can be told from one
            // that took the new macro.
            simulator.Locked([](ControllerSimulator& controller) { controller.Store({{0x0BAD, 0x0BAD, 0x0BAD}, 0, 0}); });
            simulators[host] = &simulator;
        }
    }
    static std::string Address(int host) { return "127.0.0." + std::to_string(host); }
    // Throws std::out_of_range for a host that StartControllers has not put in the map.
    std::vector<std::uint16_t> Stored(int host) const {
        return simulators.at(host)->Locked([](ControllerSimulator& controller) { return controller.Stored().words; });
    }

    // Borrowed pointers to what Simulator returned; the map does not own the simulators.
    std::map<int, SimServer*> simulators;
};

}  // namespace

TEST_P(FleetStaging, StartsTheControllersItsStagesAllowAndNoOthers) {
    const StagingCase& staging = GetParam();
    StartControllers(staging.refusing);
    WriteFile("fleet.hnc", MacroBytes(4000, 11));
    // Named out of address order: the stages go by address all the same.
    std::vector<std::string> arguments = {"download", "fleet.hnc", Address(5), Address(2), Address(6), Address(3),
                                          Address(4), "--json"};
    arguments.insert(arguments.end(), staging.options.begin(), staging.options.end());
    const ZarvoRun fleet = Zarvo(arguments);
    EXPECT_EQ(fleet.exitCode, staging.exitCode) << fleet;

    const std::vector<nlohmann::json> objects = fleet.Objects();
    // Five results and the summary, which comes last; the loops below index on that, so a wrong
    // count must stop the test here.
    ASSERT_EQ(objects.size(), 6u) << fleet;
    std::map<int, nlohmann::json> byHost;
    for (std::size_t i = 0; i < 5; ++i) {
        const std::string device = objects[i]["device"];
        byHost[std::stoi(device.substr(device.rfind('.') + 1))] = objects[i];
    }
    const std::vector<std::uint16_t> old = {0x0BAD, 0x0BAD, 0x0BAD};
    for (int host = 2; host <= 6; ++host) {
        SCOPED_TRACE(Address(host));
        const nlohmann::json& result = byHost.at(host);
        if (staging.started.count(host) == 0) {
            EXPECT_EQ(result["not_started"], true) << result;
            EXPECT_EQ(result["error"], "not started") << result;
            EXPECT_EQ(Stored(host), old);
        } else if (staging.refusing.count(host) != 0) {
            EXPECT_EQ(result["code"], 3) << result;
            EXPECT_EQ(result["result_code"], RefusedBlockCode) << result;
            // Every block was refused, so the old macro must have survived the failed download.
            EXPECT_EQ(Stored(host), old);
        } else {
            EXPECT_EQ(result["verified"], true) << result;
            // The macro is held as 16-bit words while the output counts bytes, hence the factor of
            // two.
            EXPECT_EQ(Stored(host).size() * 2, result["bytes"].get<std::size_t>());
        }
    }
    const nlohmann::json& summary = objects[5];
    const int started = static_cast<int>(staging.started.size());
    EXPECT_EQ(summary["not_started"], 5 - started) << summary;
    // Each started controller either verifies or fails. With {2, 3} started and 3 refusing, one is
    // verified, one failed and three are not started.
    EXPECT_EQ(summary["failed"], started - static_cast<int>(summary["verified"].get<int>())) << summary;
}

// With one job and a limit of 2, hosts 3 and 5 fail and only 6 is held back. A failed canary stops
// the fleet even without --max-failures, and in the last case even though the limit of 3 is not
// reached.
INSTANTIATE_TEST_SUITE_P(
    Stages, FleetStaging,
    testing::Values(
        StagingCase{"OneAtATimeStopsAtTheFirstFailure", {"--jobs", "1", "--max-failures", "1"}, {3}, {2, 3}, 3},
        StagingCase{"OneAtATimeStopsAtTheSecondFailure", {"--jobs", "1", "--max-failures", "2"}, {3, 5}, {2, 3, 4, 5}, 3},
        // Every controller is in work before any fails: none is left to stop.
        StagingCase{"AllAtOnceStartEvenWithAFailureLimit", {"--max-failures", "1"}, {4}, {2, 3, 4, 5, 6}, 3},
        StagingCase{"AFailedCanaryStartsNoMore", {"--canary", "2"}, {3}, {2, 3}, 3},
        StagingCase{"ACanaryThatSucceededLetsTheRestStart", {"--canary", "2"}, {5}, {2, 3, 4, 5, 6}, 3},
        StagingCase{"ACanaryLargerThanTheFleetIsTheWholeFleet", {"--canary", "9", "--jobs", "2"}, {}, {2, 3, 4, 5, 6}, 0},
        StagingCase{"AFailedCanaryOfOneStopsTheJobs", {"--canary", "1", "--jobs", "2", "--max-failures", "3"}, {2}, {2}, 3}),
    [](const testing::TestParamInfo<StagingCase>& info) { return std::string(info.param.name); });

// On a terminal's lines: the controllers not started, and the summary counts them.
TEST_F(FleetStaging, TheSummaryNamesTheControllersNotStarted) {
    StartControllers({2});
    WriteFile("fleet.hnc", MacroBytes(3000, 12));
    // This is a verify, and the controllers still hold the old macro, so the first one fails with
    // 4. That uses up the limit of one failure before the second can start.
    const ZarvoRun fleet = Zarvo({"verify", "fleet.hnc", Address(2), Address(3), Address(4), "--jobs", "1",
                                  "--max-failures", "1"});
    EXPECT_EQ(fleet.exitCode, 4) << fleet;
    EXPECT_NE(fleet.out.find("127.0.0.2: FAILED (4): "), std::string::npos) << fleet;
    EXPECT_NE(fleet.out.find("127.0.0.3: not started\n"), std::string::npos) << fleet;
    EXPECT_NE(fleet.out.find("127.0.0.4: not started\n"), std::string::npos) << fleet;
    // The text stops before the elapsed time, which differs from run to run.
    EXPECT_NE(fleet.out.find("summary: 3 found, 0 served and verified, 1 failed, 2 not started in "), std::string::npos)
        << fleet;
}

TEST_F(FleetStaging, ACountOfNoControllersOrNoNumberIsAUsageError) {
    WriteFile("fleet.hnc", MacroBytes(3000, 13));
    // No simulator is running: exit code 1 shows that the options were rejected, since a
    // controller that does not answer gives 2. In the last entry both counts are valid and the
    // repetition is the error.
    for (const std::vector<std::string>& options :
         {std::vector<std::string>{"--jobs", "0"}, {"--canary", "0"}, {"--max-failures", "-1"}, {"--jobs", "two"},
          {"--canary", "2", "--canary", "3"}}) {
        std::vector<std::string> arguments = {"download", "fleet.hnc", "127.0.0.2", "127.0.0.3"};
        arguments.insert(arguments.end(), options.begin(), options.end());
        const ZarvoRun run = Zarvo(arguments);
        EXPECT_EQ(run.exitCode, 1) << options[0] << " " << options[1] << "\n" << run;
        EXPECT_NE(run.err.find(options[0]), std::string::npos) << run;
    }
    // Staging means something only where controllers are served.
    const ZarvoRun status = Zarvo({"status", "127.0.0.2", "--jobs", "2"});
    EXPECT_EQ(status.exitCode, 1) << status;
    EXPECT_NE(status.err.find("--jobs does not apply to status"), std::string::npos) << status;
}

// Ctrl-C in the middle of a fleet starts no more controllers; the one in work
// finishes its download, whole, and zarvo ends with 130.
TEST_F(FleetStaging, AnInterruptionStartsNoMoreAndLetsTheOneInWorkFinish) {
    StartControllers({});
    WriteFile("fleet.hnc", MacroBytes(60000, 14));
    const pid_t zarvo =
        StartZarvo({"download", "fleet.hnc", Address(2), Address(3), Address(4), "--jobs", "1"}, "interrupted", true);
    ASSERT_GT(zarvo, 0);
    // The signal must arrive while the first controller is in work; sent earlier, it could find no
    // download to finish. The large macro leaves time between 25% and the end.
    ASSERT_TRUE(WaitForText("interrupted.err", "127.0.0.2: download 25%")) << ReadFile(folder.Path() / "interrupted.err");
    // 130 is the shell convention of 128 plus the signal number, SIGINT being 2. The output is
    // read only after this, when the process has written its last lines.
    EXPECT_EQ(EndProcess(zarvo, SIGINT, true), 130);
    const std::string out = ReadFile(folder.Path() / "interrupted.out");
    const std::string err = ReadFile(folder.Path() / "interrupted.err");
    EXPECT_NE(err.find("interrupted: no more controllers start; those in work finish"), std::string::npos) << err;
    EXPECT_NE(out.find("127.0.0.2: verified\n"), std::string::npos) << out << err;
    EXPECT_NE(out.find("127.0.0.3: not started\n"), std::string::npos) << out;
    EXPECT_NE(out.find("127.0.0.4: not started\n"), std::string::npos) << out;
    // The 60000 bytes asked of MacroBytes make a file of 60010, held as 30005 words; a smaller
    // size would mean the download was cut short.
    EXPECT_EQ(Stored(2).size() * 2, 60010u);
    EXPECT_EQ(Stored(3), (std::vector<std::uint16_t>{0x0BAD, 0x0BAD, 0x0BAD}));
}
