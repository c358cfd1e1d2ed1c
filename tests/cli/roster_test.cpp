// Several controllers named by their serial numbers, looked up in one scan:
// an operand that names no controller alone fails by itself, and the
// others are served.
#include "cli_fixture.h"

namespace {

// Drives zarvo's download and verify against four simulated controllers, then checks the exit
// code, the JSON objects or text lines, and the summary counts. The tests start by calling
// SiteWithATwinSerial, which brings the simulators up and writes the macro that the commands name.
// The controllers keep what a download stored, so a later verify in the same test depends on the
// download before it. Targets come from operands, from a roster file through --devices-from, or
// from a scan with --all.
class RosterTest : public CliTest {
protected:
    // Controllers at 127.0.0.2 and .3 with serial numbers 1002 and 1003, and
    // two at .4 and .5 that both answer with 2222.
    void SiteWithATwinSerial() {
        // Operands give a serial as bare hexadecimal digits, so 0x1002 here is "1002" on the
        // command line. The pair sharing 0x2222 makes "2222" ambiguous, while their addresses
        // still tell them apart.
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
    // Of the four operands, one serial and one address each lead to a controller, ABCDEF belongs
    // to none and 2222 to two.
    const ZarvoRun fleet = Zarvo({"download", "fleet.hnc", "1002", "ABCDEF", "127.0.0.3", "2222", "--json"});
    EXPECT_EQ(fleet.exitCode, 2) << fleet;
    const std::vector<nlohmann::json> objects = fleet.Objects();
    // Four operands and the closing summary make five objects. The served controllers come first,
    // under their addresses; the unresolved operands follow, under the text that was typed.
    ASSERT_EQ(objects.size(), 5u) << fleet;
    EXPECT_EQ(objects[0]["device"], "127.0.0.2");
    EXPECT_EQ(objects[0]["verified"], true);
    EXPECT_EQ(objects[1]["device"], "127.0.0.3");
    EXPECT_EQ(objects[1]["verified"], true);
    EXPECT_EQ(objects[2]["device"], "ABCDEF");
    EXPECT_EQ(objects[2]["not_found"], true);
    EXPECT_EQ(objects[2]["error"], "no controller with the serial number ABCDEF answered the scan");
    EXPECT_EQ(objects[3]["device"], "2222");
    // An ambiguous serial was heard, so it counts as failed and not as missing.
    EXPECT_EQ(objects[3]["not_found"], false);
    // The two answer in either order.
    const std::string twin = objects[3].value("error", "");
    EXPECT_EQ(twin.rfind("more than one controller answered with the serial number 2222: 127.0.0.", 0), 0u) << twin;
    EXPECT_NE(twin.find("127.0.0.4"), std::string::npos) << twin;
    EXPECT_NE(twin.find("127.0.0.5"), std::string::npos) << twin;
    EXPECT_EQ(objects[4]["summary"], true);
    // The counts add up to the operands: 2 found, 1 failed and 1 not found make 4. The ambiguous
    // serial is left out of found, although two controllers answered to it.
    EXPECT_EQ(objects[4]["expected"], 4);
    EXPECT_EQ(objects[4]["found"], 2);
    EXPECT_EQ(objects[4]["served"], 2);
    EXPECT_EQ(objects[4]["failed"], 1);
    EXPECT_EQ(objects[4]["not_found"], 1);

    // Passes for 1002 because the download above left the macro on 127.0.0.2.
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

namespace {

class RosterFileTest : public RosterTest {};

// A roster lists the controllers that should be there: one of them missing
// is named as not found, the others are served, and the exit code says so.
TEST_F(RosterFileTest, ARosterWithOneControllerMissingEndsNonZeroAndNamesIt) {
    SiteWithATwinSerial();
    // Covers what the parser must skip: a comment line, an empty line, leading blanks and a
    // comment after an entry. Three entries remain, and no simulator runs at 127.0.0.9.
    WriteFile("site.txt", "# hall 3\n1002\n\n  127.0.0.3   # by the door\n127.0.0.9\n");
    const ZarvoRun fleet = Zarvo({"download", "fleet.hnc", "--devices-from", "site.txt", "--json"});
    EXPECT_EQ(fleet.exitCode, 2) << fleet;
    const std::vector<nlohmann::json> objects = fleet.Objects();
    ASSERT_EQ(objects.size(), 4u) << fleet;
    EXPECT_EQ(objects[0]["verified"], true);
    EXPECT_EQ(objects[1]["verified"], true);
    EXPECT_EQ(objects[2]["device"], "127.0.0.9");
    EXPECT_EQ(objects[2]["not_found"], true);
    EXPECT_EQ(objects[3]["expected"], 3);
    EXPECT_EQ(objects[3]["found"], 2);
    EXPECT_EQ(objects[3]["not_found"], 1);

    const ZarvoRun text = Zarvo({"verify", "fleet.hnc", "--devices-from", "site.txt"});
    EXPECT_EQ(text.exitCode, 2) << text;
    EXPECT_NE(text.out.find("127.0.0.9: not found: "), std::string::npos) << text;
    EXPECT_NE(text.out.find("summary: expected 3, found 2, served 2, failed 0, not found 1 in "), std::string::npos)
        << text;
}

TEST_F(RosterFileTest, ABadLineIsAUsageErrorNamingTheFileAndTheLine) {
    SiteWithATwinSerial();
    WriteFile("site.txt", "1002\n127.0.0.3\nhall-3\n");
    const ZarvoRun fleet = Zarvo({"download", "fleet.hnc", "--devices-from", "site.txt", "--json"});
    EXPECT_EQ(fleet.exitCode, 1) << fleet;
    EXPECT_EQ(fleet.Object()["error"], "site.txt:3: not an IPv4 address or a serial number: hall-3") << fleet;
    // A roster that does not exist ends with 6, distinct from the 1 for a malformed entry.
    EXPECT_EQ(Zarvo({"download", "fleet.hnc", "--devices-from", "none.txt"}).exitCode, 6);
}

// --all --expect N: fewer controllers than expected answer, and the fleet fails.
TEST_F(RosterFileTest, AllFindingFewerThanExpectedFails) {
    SiteWithATwinSerial();
    // The scan finds all four simulators, twins included, so 6 expected leaves 2 not found.
    const ZarvoRun short_ = Zarvo({"verify", "fleet.hnc", "--all", "--expect", "6", "--json"});
    EXPECT_NE(short_.exitCode, 0) << short_;
    const nlohmann::json summary = short_.Objects().back();
    EXPECT_EQ(summary["expected"], 6) << short_;
    EXPECT_EQ(summary["found"], 4) << short_;
    EXPECT_EQ(summary["not_found"], 2) << short_;

    // Meeting the expected number exactly is enough. With --all a shared serial is no obstacle:
    // both twins are served.
    const ZarvoRun enough = Zarvo({"download", "fleet.hnc", "--all", "--expect", "4"});
    EXPECT_EQ(enough.exitCode, 0) << enough;
    EXPECT_NE(enough.out.find("summary: expected 4, found 4, served 4, failed 0, not found 0 in "), std::string::npos)
        << enough;
    // An expected count beside a named controller is refused with the usage code, even though that
    // controller is present.
    EXPECT_EQ(Zarvo({"download", "fleet.hnc", "127.0.0.2", "--expect", "4"}).exitCode, 1);
}

}  // namespace
