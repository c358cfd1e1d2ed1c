// Many controllers at once: every controller a scan finds, served in
// parallel by child processes, with a summary.
#include "cli_fixture.h"

#include "link/protocol.h"
#include "transfer/transfer_message.h"

namespace {

class FleetTest : public CliTest {};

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
    EXPECT_EQ(objects[8], nlohmann::json({{"summary", true}, {"controllers", 8}, {"verified", 8}, {"failed", 0},
                                          {"seconds", objects[8]["seconds"]}}));
    // Every controller holds the macro now.
    for (const std::string& address : addresses)
        EXPECT_EQ(Zarvo({"verify", "fleet.hnc", address}).exitCode, 0) << address;
}

TEST_F(FleetTest, OneRefusingControllerFailsTheFleetWithItsCode) {
    SimOptions refusing;
    refusing.refusal = {DownloadBlock, 115};
    Simulator("127.0.0.2");
    Simulator("127.0.0.3", refusing);
    WriteFile("fleet.hnc", MacroBytes(5000, 7));
    const ZarvoRun fleet = Zarvo({"download", "fleet.hnc", "127.0.0.2", "127.0.0.3", "127.0.0.4", "--json"});
    EXPECT_EQ(fleet.exitCode, 3) << fleet;
    const std::vector<nlohmann::json> objects = fleet.Objects();
    ASSERT_EQ(objects.size(), 4u) << fleet;
    EXPECT_EQ(objects[0]["verified"], true);
    EXPECT_EQ(objects[1], nlohmann::json({{"device", "127.0.0.3"},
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
    EXPECT_NE(text.out.find("summary: 1 verified, 1 failed of 2 controllers in "), std::string::npos) << text;
}

TEST_F(FleetTest, AllWithNothingAnsweringIsExitCodeTwo) {
    WriteFile("fleet.hnc", "x");
    const ZarvoRun fleet = Zarvo({"download", "fleet.hnc", "--all", "--json"});
    EXPECT_EQ(fleet.exitCode, 2) << fleet;
    EXPECT_EQ(fleet.Object()["error"], "no controller answered the scan");
}

TEST_F(FleetTest, CMacroToSeveralControllersBuildsForEachInTurn) {
    InstallToolchain();
    const std::string source =
        ReadFile(std::filesystem::path(ZARVO_SOURCE_DIR) / "tools" / "pic32-toolchain" / "examples" / "ramp.c");
    WriteFile("ramp.c", source);
    Simulator("127.0.0.2");
    Simulator("127.0.0.3");
    const ZarvoRun fleet = Zarvo({"download", "ramp.c", "127.0.0.2", "127.0.0.3", "--json"});
    ASSERT_EQ(fleet.exitCode, 0) << fleet;
    EXPECT_EQ(fleet.Objects().back()["verified"], 2) << fleet;
    for (const std::string address : {"127.0.0.2", "127.0.0.3"}) {
        const std::string back = "back-" + std::string(address) + ".hnc";
        ASSERT_EQ(Zarvo({"upload", back, address}).exitCode, 0);
        EXPECT_EQ(ReadFile(work / ("back-" + std::string(address) + ".c")), source) << address;
    }
}

}  // namespace
