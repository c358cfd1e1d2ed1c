// Many controllers at once: every controller a scan finds, served in
// parallel by sessions in one process, with a summary.
#include "cli_fixture.h"

#include <atomic>
#include <chrono>
#include <map>
#include <thread>

#include "cli/reporter.h"
#include "link/protocol.h"
#include "support/discover_answerer.h"
#include "transfer/transfer_message.h"

namespace {

class FleetTest : public CliTest {
protected:
    // A controller at 127.0.0.2 that takes a download, one at 127.0.0.3 that
    // refuses its blocks, and fleet.hnc to download.
    void OneTakingOneRefusing(unsigned seed) {
        SimOptions refusing;
        refusing.refusal = {DownloadBlock, 115};
        Simulator("127.0.0.2");
        Simulator("127.0.0.3", refusing);
        WriteFile("fleet.hnc", MacroBytes(5000, seed));
    }
};

TEST_F(FleetTest, DownloadsToEightControllersAndVerifiesAll) {
    std::vector<std::string> addresses;
    for (int host = 2; host <= 9; ++host) {
        addresses.push_back("127.0.0." + std::to_string(host));
        SimOptions options;
        options.serialNumber = 0x1000u + static_cast<unsigned>(host);
        Simulator(addresses.back(), options);
    }
    const std::string macro = MacroBytes(20000, 6);
    WriteFile("fleet.hnc", macro);
    const ZarvoRun fleet = Zarvo({"download", "fleet.hnc", "--all", "--json"});
    ASSERT_EQ(fleet.exitCode, 0) << fleet;
    const std::vector<nlohmann::json> objects = fleet.Objects();
    ASSERT_EQ(objects.size(), 9u) << fleet;
    std::vector<std::string> verified;
    for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(objects[i]["verified"], true) << objects[i];
        EXPECT_EQ(objects[i]["bytes"], 20010);
        verified.push_back(objects[i]["device"]);
    }
    std::sort(verified.begin(), verified.end());
    EXPECT_EQ(verified, addresses);
    EXPECT_EQ(objects[8], nlohmann::json({{"summary", true},
                                          {"expected", 8},
                                          {"found", 8},
                                          {"served", 8},
                                          {"controllers", 8},
                                          {"verified", 8},
                                          {"failed", 0},
                                          {"not_found", 0},
                                          {"not_started", 0},
                                          {"lost_replies", 0},
                                          {"seconds", objects[8]["seconds"]}}));
    // Every controller holds the macro now.
    for (const std::string& address : addresses)
        EXPECT_EQ(Zarvo({"verify", "fleet.hnc", address}).exitCode, 0) << address;
}

TEST_F(FleetTest, OneRefusingControllerFailsTheFleetWithItsCode) {
    OneTakingOneRefusing(7);
    const ZarvoRun fleet = Zarvo({"download", "fleet.hnc", "127.0.0.2", "127.0.0.3", "127.0.0.4", "--json"});
    EXPECT_EQ(fleet.exitCode, 3) << fleet;
    const std::vector<nlohmann::json> objects = fleet.Objects();
    ASSERT_EQ(objects.size(), 4u) << fleet;
    EXPECT_EQ(objects[0]["verified"], true);
    EXPECT_EQ(objects[1], nlohmann::json({{"device", "127.0.0.3"},
                                          {"serial", "1E240"},
                                          {"file", (work / "fleet.hnc").string()},
                                          {"error", "Error Programming Flash Sector.\nPlease try again." +
                                                        std::string(IncompleteMacroNote)},
                                          {"code", 3},
                                          {"result_code", 115},
                                          {"log", nullptr}}));
    EXPECT_EQ(objects[2]["device"], "127.0.0.4");
    EXPECT_EQ(objects[2]["code"], 2);
    EXPECT_EQ(objects[3]["verified"], 1);
    EXPECT_EQ(objects[3]["failed"], 2);

    const ZarvoRun text = Zarvo({"verify", "fleet.hnc", "127.0.0.2", "127.0.0.4"});
    EXPECT_EQ(text.exitCode, 2) << text;
    EXPECT_NE(text.out.find("127.0.0.2: verified\n"), std::string::npos) << text;
    EXPECT_NE(text.err.find("127.0.0.2: verify 100%\n"), std::string::npos) << text;
    EXPECT_NE(text.out.find("127.0.0.4: FAILED (2): No Response from Device. Please try again\n"), std::string::npos)
        << text;
    EXPECT_NE(text.out.find("summary: 2 found, 1 served and verified, 1 failed in "), std::string::npos) << text;
}

// --quiet holds for several controllers as for one: no progress and no
// notes, only the results, the summary and the errors.
TEST_F(FleetTest, QuietShowsOnlyTheResultsTheSummaryAndTheErrors) {
    OneTakingOneRefusing(9);
    const std::vector<std::string> fleet = {"download", "fleet.hnc", "127.0.0.2", "127.0.0.3"};
    const ZarvoRun told = Zarvo(fleet);
    EXPECT_EQ(told.exitCode, 3) << told;
    // Without --quiet the progress and the warning of a BASIC macro come.
    EXPECT_NE(told.err.find("127.0.0.2: download 100%\n"), std::string::npos) << told;
    EXPECT_NE(told.err.find("warning: Visual Basic not supported"), std::string::npos) << told;

    std::vector<std::string> quietly = fleet;
    quietly.push_back("--quiet");
    const ZarvoRun quiet = Zarvo(quietly);
    EXPECT_EQ(quiet.exitCode, 3) << quiet;
    EXPECT_EQ(quiet.err, MessageLine("127.0.0.3", MessageLevel::Error,
                                     "Error Programming Flash Sector.\nPlease try again." + std::string(IncompleteMacroNote),
                                     false) + "\n")
        << quiet;
    EXPECT_NE(quiet.out.find("127.0.0.2: verified\n"), std::string::npos) << quiet;
    EXPECT_NE(quiet.out.find("127.0.0.3: FAILED (3): "), std::string::npos) << quiet;
    EXPECT_NE(quiet.out.find("summary: 2 found, 1 served and verified, 1 failed in "), std::string::npos) << quiet;
}

// Keeps every core of the machine busy while it lives, as other work on a
// shared machine does; bounded, so a test that hangs does not spin forever.
class BusyLoops {
public:
    explicit BusyLoops(int loops) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(5);
        for (int i = 0; i < loops; ++i)
            threads_.emplace_back([this, end] {
                volatile unsigned long spins = 0;
                while (!stop_ && std::chrono::steady_clock::now() < end) spins = spins + 1;
            });
    }
    ~BusyLoops() {
        stop_ = true;
        for (std::thread& thread : threads_) thread.join();
    }

private:
    std::atomic<bool> stop_{false};
    std::vector<std::thread> threads_;
};

// On a busy machine the scan still takes every reply, and every controller
// it found is served: none is skipped while the fleet reports success.
TEST_F(FleetTest, AllServesEveryControllerFoundOnABusyMachine) {
    std::vector<std::string> addresses;
    for (int host = 2; host <= 17; ++host) {
        addresses.push_back("127.0.0." + std::to_string(host));
        SimOptions options;
        options.serialNumber = 0x2000u + static_cast<unsigned>(host);
        Simulator(addresses.back(), options);
    }
    std::sort(addresses.begin(), addresses.end());
    WriteFile("fleet.hnc", MacroBytes(3000, 8));
    const BusyLoops busy(2);
    for (int run = 1; run <= 5; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        const ZarvoRun fleet = Zarvo({"download", "fleet.hnc", "--all", "--json"});
        ASSERT_EQ(fleet.exitCode, 0) << fleet;
        const std::vector<nlohmann::json> objects = fleet.Objects();
        ASSERT_EQ(objects.size(), 17u) << fleet;
        std::vector<std::string> verified;
        for (std::size_t i = 0; i < 16; ++i)
            if (objects[i]["verified"] == true) verified.push_back(objects[i]["device"]);
        std::sort(verified.begin(), verified.end());
        EXPECT_EQ(verified, addresses);
        EXPECT_EQ(objects[16]["found"], 16);
        EXPECT_EQ(objects[16]["served"], 16);
        EXPECT_EQ(objects[16]["failed"], 0);
    }
}

TEST_F(FleetTest, AControllerThatFallsSilentAfterTheScanIsAFailureNotASkip) {
    Simulator("127.0.0.2");
    // It answers the scan for an address where nothing answers afterwards.
    const DiscoverAnswerer silent({DiscoverReply("127.0.0.40", 0x0102ABCD, 0x40)});
    WriteFile("fleet.hnc", MacroBytes(3000, 9));
    const ZarvoRun fleet = Zarvo({"download", "fleet.hnc", "--all", "--json"});
    EXPECT_EQ(fleet.exitCode, 2) << fleet;
    const std::vector<nlohmann::json> objects = fleet.Objects();
    ASSERT_EQ(objects.size(), 3u) << fleet;
    std::map<std::string, nlohmann::json> byDevice;
    for (std::size_t i = 0; i < 2; ++i) byDevice[objects[i]["device"]] = objects[i];
    EXPECT_EQ(byDevice["127.0.0.2"]["verified"], true) << fleet;
    EXPECT_EQ(byDevice["127.0.0.40"]["code"], 2) << fleet;
    EXPECT_EQ(byDevice["127.0.0.40"]["error"], NoResponseText) << fleet;
    EXPECT_EQ(objects[2]["found"], 2);
    EXPECT_EQ(objects[2]["served"], 1);
    EXPECT_EQ(objects[2]["failed"], 1);
}

// However a controller of a fleet's transfer fails, before its session or
// in it, its error object carries the file and the serial number, null
// where none is known, as a transfer to it alone does.
TEST_F(FleetTest, EveryFailureOfATransferNamesItsFileAndSerial) {
    Simulator("127.0.0.2");
    const DiscoverAnswerer silent({DiscoverReply("127.0.0.40", 0x0102ABCD, 0x40)});
    WriteFile("fleet.hnc", MacroBytes(3000, 9));
    WriteFile("empty.hnc", "");
    const std::vector<std::string> cases[] = {
        {"download", "fleet.hnc", "--all"},                                   // silent after the scan
        {"verify", "fleet.hnc", "127.0.0.2", "ABCDE"},                        // not found
        {"download", "empty.hnc", "127.0.0.2", "127.0.0.40"},                 // the file does not load
        {"download", "fleet.hnc", "127.0.0.9", "127.0.0.12", "--jobs", "1", "--max-failures", "1"},  // not started
    };
    for (std::vector<std::string> arguments : cases) {
        const std::string file = (work / arguments[1]).string();
        arguments.push_back("--json");
        const ZarvoRun fleet = Zarvo(arguments);
        SCOPED_TRACE(arguments[1] + " " + arguments[2]);
        EXPECT_NE(fleet.exitCode, 0) << fleet;
        int failures = 0;
        for (const nlohmann::json& object : fleet.Objects()) {
            if (!object.contains("error")) continue;
            ++failures;
            EXPECT_EQ(object["file"], file) << object;
            ASSERT_TRUE(object.contains("serial")) << object;
            EXPECT_EQ(object["serial"], object["device"] == "127.0.0.40" && arguments[1] == "fleet.hnc"
                                            ? nlohmann::json("40")
                                            : nlohmann::json(nullptr))
                << object;
        }
        EXPECT_GE(failures, 1) << fleet;
    }
}

TEST_F(FleetTest, AllWithNothingAnsweringIsExitCodeTwo) {
    WriteFile("fleet.hnc", "x");
    const ZarvoRun fleet = Zarvo({"download", "fleet.hnc", "--all", "--json"});
    EXPECT_EQ(fleet.exitCode, 2) << fleet;
    EXPECT_EQ(fleet.Object()["error"], "no controller answered the scan");
}

// A fleet whose C source does not build sends nothing, and does not wait.
TEST_F(FleetTest, AllWithACSourceThatDoesNotBuildSendsNothing) {
    InstallToolchain();
    SimServer& first = Simulator("127.0.0.2");
    SimServer& second = Simulator("127.0.0.3");
    WriteFile("broken.c", "int Macro(void) { return undeclared_value; }\n");
    const ZarvoRun fleet = Zarvo({"download", "broken.c", "--all", "--json"});
    EXPECT_EQ(fleet.exitCode, 5) << fleet;
    EXPECT_EQ(fleet.Object()["code"], 5) << fleet;
    for (SimServer* simulator : {&first, &second})
        EXPECT_TRUE(simulator->Locked([](ControllerSimulator& controller) { return controller.Stored().words.empty(); }));
}

// A C source is built once for each distinct set of memory windows: two
// controllers that report the same share one image, a third with other
// windows gets its own; each image carries the source and is the one a
// download to that controller alone stores.
TEST_F(FleetTest, CMacroToSeveralControllersIsBuiltOncePerMemoryLayout) {
    InstallToolchain();
    const std::string source =
        ReadFile(std::filesystem::path(ZARVO_SOURCE_DIR) / "tools" / "pic32-toolchain" / "examples" / "ramp.c");
    WriteFile("ramp.c", source);
    const std::vector<std::string> addresses = {"127.0.0.2", "127.0.0.3", "127.0.0.4"};
    std::vector<SimServer*> simulators;
    simulators.push_back(&Simulator(addresses[0]));
    simulators.push_back(&Simulator(addresses[1]));
    SimOptions otherWindows;
    otherWindows.memSpecs.programOrigin = 0x9D020000;
    simulators.push_back(&Simulator(addresses[2], otherWindows));
    const ZarvoRun fleet = Zarvo({"download", "ramp.c", addresses[0], addresses[1], addresses[2], "--json"});
    ASSERT_EQ(fleet.exitCode, 0) << fleet;
    EXPECT_EQ(fleet.Objects().back()["verified"], 3) << fleet;
    const auto stored = [&](std::size_t i) {
        return simulators[i]->Locked([](ControllerSimulator& controller) { return controller.Stored().words; });
    };
    EXPECT_EQ(stored(0), stored(1));
    EXPECT_NE(stored(0), stored(2));
    for (std::size_t i : {0u, 2u}) {
        const std::vector<std::uint16_t> fromFleet = stored(i);
        ASSERT_EQ(Zarvo({"download", "ramp.c", addresses[i]}).exitCode, 0);
        EXPECT_EQ(stored(i), fromFleet) << addresses[i];
    }
    for (const std::string& address : addresses) {
        const std::string back = "back-" + address + ".hnc";
        ASSERT_EQ(Zarvo({"upload", back, address}).exitCode, 0);
        EXPECT_EQ(ReadFile(work / ("back-" + address + ".c")), source) << address;
    }
}

}  // namespace

// A controller whose Mem Specs the fleet could not take builds for itself,
// in its own session, with the warning under its own address; the others
// share the fleet's image, and each ends with what a download to it alone stores.
TEST_F(FleetTest, AControllerWithoutUnderstoodMemSpecsBuildsInItsOwnSession) {
    InstallToolchain();
    WriteFile("ramp.c",
              ReadFile(std::filesystem::path(ZARVO_SOURCE_DIR) / "tools" / "pic32-toolchain" / "examples" / "ramp.c"));
    SimServer& shared = Simulator("127.0.0.2");
    SimOptions refusing;
    refusing.memSpecs.refuse = true;
    SimServer& alone = Simulator("127.0.0.3", refusing);
    const ZarvoRun fleet = Zarvo({"download", "ramp.c", "127.0.0.2", "127.0.0.3"});
    ASSERT_EQ(fleet.exitCode, 0) << fleet;
    EXPECT_NE(fleet.err.find("zarvo: 127.0.0.3: warning: Error Downloading Controller Mem Specs."), std::string::npos)
        << fleet;
    EXPECT_EQ(fleet.err.find("127.0.0.2: warning"), std::string::npos) << fleet;
    const auto stored = [](SimServer& simulator) {
        return simulator.Locked([](ControllerSimulator& controller) { return controller.Stored().words; });
    };
    for (SimServer* simulator : {&shared, &alone}) {
        const std::vector<std::uint16_t> fromFleet = stored(*simulator);
        ASSERT_FALSE(fromFleet.empty());
        const std::string address = simulator == &shared ? "127.0.0.2" : "127.0.0.3";
        ASSERT_EQ(Zarvo({"download", "ramp.c", address}).exitCode, 0) << address;
        EXPECT_EQ(stored(*simulator), fromFleet) << address;
    }
}
