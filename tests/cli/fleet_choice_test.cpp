// --all narrowed to some of the controllers a scan finds: by network, by
// hardware id, and without those named.
#include "cli_fixture.h"

#include <set>

namespace {

// Runs download with --all and filtering options against simulated controllers on loopback
// addresses, and compares the devices in the JSON output with an expected set. Each case pairs
// options with the addresses that must be served, and the parameterized test starts the same four
// controllers for each. A separate test covers filters that are malformed, used without --all, or
// leave no controller.
struct ChoiceCase {
    const char* name;
    std::vector<std::string> options;
    std::set<std::string> served;
};

class FleetChoiceTest : public CliTest, public testing::WithParamInterface<ChoiceCase> {
protected:
    // Four controllers; the one at 127.0.0.3 of another hardware id.
    void Site() {
        for (int host = 2; host <= 5; ++host) {
            SimOptions options;
            // The serials run from 0x1002 to 0x1005, so the last digit matches the host: --exclude
            // 1005 means 127.0.0.5.
            options.serialNumber = 0x1000u + static_cast<unsigned>(host);
            if (host == 3) options.hardwareWord = 0x0777ABCD;
            Simulator("127.0.0." + std::to_string(host), options);
        }
        WriteFile("fleet.hnc", MacroBytes(2000, 3));
    }
};

TEST_P(FleetChoiceTest, ServesOnlyTheChosenControllers) {
    Site();
    std::vector<std::string> command = {"download", "fleet.hnc", "--all", "--json"};
    command.insert(command.end(), GetParam().options.begin(), GetParam().options.end());
    const ZarvoRun fleet = Zarvo(command);
    ASSERT_EQ(fleet.exitCode, 0) << fleet;
    std::set<std::string> served;
    for (const nlohmann::json& object : fleet.Objects())
        if (!object.contains("summary")) {
            EXPECT_EQ(object["verified"], true) << object;
            served.insert(object.value("device", ""));
        }
    EXPECT_EQ(served, GetParam().served) << fleet;
    // The summary counts the controllers left after the choice, not the four running: with
    // --hardware 0777 it is 1.
    EXPECT_EQ(fleet.Objects().back()["found"], static_cast<int>(GetParam().served.size())) << fleet;
}

INSTANTIATE_TEST_SUITE_P(
    Choosing, FleetChoiceTest,
    testing::Values(ChoiceCase{"Subnet", {"--subnet", "127.0.0.4/30"}, {"127.0.0.4", "127.0.0.5"}},
                    ChoiceCase{"Hardware", {"--hardware", "0777"}, {"127.0.0.3"}},
                    ChoiceCase{"Exclude", {"--exclude", "1002,127.0.0.4"}, {"127.0.0.3", "127.0.0.5"}},
                    ChoiceCase{"AllThree",
                               {"--subnet", "127.0.0.0/29", "--hardware", "102", "--exclude", "1005"},
                               {"127.0.0.2", "127.0.0.4"}}),
    [](const testing::TestParamInfo<ChoiceCase>& info) { return std::string(info.param.name); });

TEST_F(CliTest, ChoosingNothingOrBadlyIsSaidSo) {
    Simulator("127.0.0.2");
    WriteFile("fleet.hnc", MacroBytes(2000, 3));
    // 33 is more than the 32 bits of an address, ABCDE has five digits, and the comma after 1E240
    // leaves an empty last entry to reject.
    const std::pair<std::vector<std::string>, const char*> usages[] = {
        {{"--all", "--subnet", "127.0.0.0/33"}, "--subnet: not an IPv4 network as ADDRESS/BITS: 127.0.0.0/33"},
        {{"--all", "--hardware", "ABCDE"}, "--hardware: not a hardware id of up to four hex digits: ABCDE"},
        {{"--all", "--exclude", "1E240,"}, "--exclude: not an IPv4 address or a serial number: "},
        {{"127.0.0.2", "--subnet", "127.0.0.0/8"}, "--subnet applies to download only together with --all"},
    };
    for (const auto& [options, error] : usages) {
        std::vector<std::string> command = {"download", "fleet.hnc", "--json"};
        command.insert(command.end(), options.begin(), options.end());
        const ZarvoRun run = Zarvo(command);
        EXPECT_EQ(run.exitCode, 1) << run;
        EXPECT_EQ(run.Object().value("error", "").rfind(error, 0), 0u) << run;
    }
    // 1E240 is the serial number of the one simulator running, so nothing is left to serve; that
    // ends with 2, not with the 1 of a usage error.
    const ZarvoRun none = Zarvo({"download", "fleet.hnc", "--all", "--exclude", "1E240"});
    EXPECT_EQ(none.exitCode, 2) << none;
    EXPECT_NE(none.err.find("no controller that answered the scan is chosen"), std::string::npos) << none;
}

}  // namespace
