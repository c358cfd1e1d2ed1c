// Several controllers named by their serial numbers, looked up in one scan:
// an operand that names no controller alone fails by itself, and the
// others are served.
#include "cli_fixture.h"

namespace {

class RosterTest : public CliTest {
protected:
    // Controllers at 127.0.0.2 and .3 with serial numbers 1002 and 1003, and
    // two at .4 and .5 that both answer with 2222.
    void SiteWithATwinSerial() {
        for (const auto& [address, serial] : {std::pair{"127.0.0.2", 0x1002u}, std::pair{"127.0.0.3", 0x1003u},
                                              std::pair{"127.0.0.4", 0x2222u}, std::pair{"127.0.0.5", 0x2222u}}) {
            SimOptions options;
            options.serialNumber = serial;
            Simulator(address, options);
        }
        WriteFile("fleet.hnc", MacroBytes(3000, 4));
    }
};

TEST_F(RosterTest, AnAbsentSerialFailsAloneAndTheOthersAreServed) {
    SiteWithATwinSerial();
    const ZarvoRun fleet = Zarvo({"download", "fleet.hnc", "1002", "ABCDEF", "127.0.0.3", "2222", "--json"});
    EXPECT_EQ(fleet.exitCode, 2) << fleet;
    const std::vector<nlohmann::json> objects = fleet.Objects();
    ASSERT_EQ(objects.size(), 5u) << fleet;
    EXPECT_EQ(objects[0]["device"], "127.0.0.2");
    EXPECT_EQ(objects[0]["verified"], true);
    EXPECT_EQ(objects[1]["device"], "127.0.0.3");
    EXPECT_EQ(objects[1]["verified"], true);
    EXPECT_EQ(objects[2]["device"], "ABCDEF");
    EXPECT_EQ(objects[2]["not_found"], true);
    EXPECT_EQ(objects[2]["error"], "no controller with the serial number ABCDEF answered the scan");
    EXPECT_EQ(objects[3]["device"], "2222");
    EXPECT_EQ(objects[3]["not_found"], false);
    EXPECT_EQ(objects[3]["error"],
              "more than one controller answered with the serial number 2222: 127.0.0.4, 127.0.0.5; name one by its address");
    EXPECT_EQ(objects[4]["summary"], true);
    EXPECT_EQ(objects[4]["expected"], 4);
    EXPECT_EQ(objects[4]["found"], 2);
    EXPECT_EQ(objects[4]["served"], 2);
    EXPECT_EQ(objects[4]["failed"], 1);
    EXPECT_EQ(objects[4]["not_found"], 1);

    const ZarvoRun text = Zarvo({"verify", "fleet.hnc", "1002", "ABCDEF"});
    EXPECT_EQ(text.exitCode, 2) << text;
    EXPECT_NE(text.out.find("127.0.0.2: verified\n"), std::string::npos) << text;
    EXPECT_NE(text.out.find("ABCDEF: not found: no controller with the serial number ABCDEF answered the scan\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.out.find("summary: expected 2, found 1, served 1, failed 0, not found 1 in "), std::string::npos)
        << text;
}

// A mistyped operand is no controller that is missing: nothing is sent.
TEST_F(RosterTest, AMistypedOperandAmongSerialsSendsNothing) {
    SiteWithATwinSerial();
    const ZarvoRun fleet = Zarvo({"download", "fleet.hnc", "1002", "not-a-serial", "--json"});
    EXPECT_EQ(fleet.exitCode, 1) << fleet;
    EXPECT_EQ(fleet.Object()["error"], "not an IPv4 address or a serial number: not-a-serial") << fleet;
    EXPECT_NE(Zarvo({"verify", "fleet.hnc", "127.0.0.2"}).exitCode, 0);
}

}  // namespace
