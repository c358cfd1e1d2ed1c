// A site of many controllers served by one zarvo-sim: each controller is its
// own, and a scan of a thousand of them finds every one or says what it lost.
#include "cli_fixture.h"

#include <set>

#include "sim_site.h"
#include "support/child_program.h"
#include "support/discover_answerer.h"

namespace {

constexpr std::uint32_t SiteSerial = 0x1000;

class SiteTest : public CliTest {
protected:
    // The addresses a scan listed and whether it said it lost replies; every
    // row is checked to be a controller of the site.
    struct Listing {
        std::set<std::string> addresses;
        std::size_t lostReplies = 0;
    };
    Listing List(const ZarvoRun& list) const {
        Listing listing;
        for (const nlohmann::json& object : list.Objects()) {
            if (object.contains("error")) {
                listing.lostReplies = object.value("lost_replies", 0u);
                continue;
            }
            EXPECT_EQ(object["serial"].get<std::string>().rfind("1", 0), 0u) << object;
            listing.addresses.insert(object["address"].get<std::string>());
        }
        return listing;
    }
};

// One process, a controller's flash file and state each: a download to one
// leaves the others as they were.
TEST_F(SiteTest, EachControllerOfASiteIsAControllerOfItsOwn) {
    SimOptions options;
    options.bindAddress = "127.1.0.1";
    options.controllers = 3;
    options.serialNumber = SiteSerial;
    options.flashPath = (work / "site.flash").string();
    SimSite site(options);
    std::string error;
    ASSERT_TRUE(site.Start(error)) << error;

    const ZarvoRun list = Zarvo({"list", "--json"});
    ASSERT_EQ(list.exitCode, 0) << list;
    std::vector<std::string> rows;
    for (const nlohmann::json& row : list.Objects())
        rows.push_back(row["address"].get<std::string>() + " " + row["serial"].get<std::string>());
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows, (std::vector<std::string>{"127.1.0.1 1000", "127.1.0.2 1001", "127.1.0.3 1002"}));

    const ZarvoRun download = Zarvo({"download", WriteFile("one.hnc", MacroBytes(3000, 4)), "127.1.0.2"});
    ASSERT_EQ(download.exitCode, 0) << download;
    ASSERT_EQ(Zarvo({"run", "127.1.0.2"}).exitCode, 0);
    for (std::size_t index = 0; index < 3; ++index) {
        SCOPED_TRACE(index);
        const bool chosen = index == 1;
        const auto [stored, running] = site.Controller(index).Locked(
            [](ControllerSimulator& controller) { return std::make_pair(!controller.Stored().words.empty(), controller.Running()); });
        EXPECT_EQ(stored, chosen);
        EXPECT_EQ(running, chosen);
        EXPECT_EQ(std::filesystem::exists(work / ("site.flash.127.1.0." + std::to_string(index + 1))), chosen);
    }
    // Its neighbour holds no macro to verify.
    EXPECT_NE(Zarvo({"verify", "one.hnc", "127.1.0.1"}).exitCode, 0);
}

// A thousand controllers in one zarvo-sim process: every scan lists them all.
// With a receive queue too small for their replies, the scan hears the lost
// ones in a later round, or says it lost replies with exit code 2: a list
// short of the site never passes as complete.
TEST_F(SiteTest, AScanOfAThousandControllersFindsThemAllOrSaysWhatItLost) {
    constexpr std::size_t Controllers = 1000;
    BackgroundProgram simulator({ZARVO_BIN_DIR "/zarvo-sim", "--bind", "127.1.0.1", "--controllers",
                                 std::to_string(Controllers), "--serial", std::to_string(SiteSerial)},
                                "listening");
    ASSERT_EQ(simulator.Problem(), "");
    for (int run = 0; run < 5; ++run) {
        SCOPED_TRACE(run);
        const ZarvoRun list = Zarvo({"list", "--json"});
        EXPECT_EQ(list.exitCode, 0) << list.err;
        const Listing listing = List(list);
        EXPECT_EQ(listing.addresses.size(), Controllers);
        EXPECT_EQ(listing.lostReplies, 0u);
    }
    for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE(run);
        const ZarvoRun list = Zarvo({"list", "--json"}, {"ZARVO_TEST_SCAN_RCVBUF=4096"});
        const Listing listing = List(list);
        if (list.exitCode == 0) {
            EXPECT_EQ(listing.addresses.size(), Controllers);
            EXPECT_EQ(listing.lostReplies, 0u);
        } else {
            EXPECT_EQ(list.exitCode, 2) << list.err;
            EXPECT_GT(listing.lostReplies, 0u);
        }
    }
}

// A fleet whose scan lost replies serves what it heard and fails all the
// same: a controller it did not hear was not served. A flood of replies no
// controller sent for itself fills the small queue in every round.
TEST_F(SiteTest, AFleetWhoseScanLostRepliesFailsWithExitCodeTwo) {
    Simulator("127.0.0.2");
    const std::vector<DiscoverAnswer> flood(3000, {DiscoverReply("127.0.0.9", 0x0102ABCD, 0x99), "127.0.0.10"});
    const DiscoverAnswerer noise(flood, "127.255.255.255", AnswerPlan{EveryRequest, MaxScanRounds * DiscoverSends});
    WriteFile("fleet.hnc", MacroBytes(2000, 5));
    const ZarvoRun fleet = Zarvo({"download", "fleet.hnc", "--all", "--json"}, {"ZARVO_TEST_SCAN_RCVBUF=4096"});
    EXPECT_EQ(fleet.exitCode, 2) << fleet;
    const std::vector<nlohmann::json> objects = fleet.Objects();
    ASSERT_FALSE(objects.empty()) << fleet;
    const nlohmann::json& summary = objects.back();
    EXPECT_EQ(summary.value("summary", false), true) << summary;
    EXPECT_GT(summary.value("lost_replies", 0u), 0u) << summary;
    EXPECT_NE(fleet.err.find("the scan lost "), std::string::npos) << fleet.err;
}

}  // namespace
