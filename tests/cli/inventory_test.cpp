// What a controller holds, as zarvo status tells it: who the controller is,
// and with --checksum the SHA-256 of the file that was downloaded to it,
// checked against the digest of the file the test downloaded.
#include "cli_fixture.h"

#include <iterator>
#include <map>
#include <set>
#include <sstream>

#include "cli/inventory_table.h"
#include "platform/sha256.h"
#include "sim_site.h"

namespace {

namespace fs = std::filesystem;

std::string Sha256Of(const std::string& bytes) {
    return platform::Sha256Hex(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

class InventoryTest : public CliTest {};

// Lines printed one by one line up under the headings, the widest values
// and the narrowest alike; what a controller did not tell shows as "-".
TEST(InventoryTable, EveryLineIsAlignedUnderTheHeadings) {
    StatusRow widest;
    widest.target = {"255.255.255.254", "255.255.255.253", "FFFFFFFF", "FFFF"};
    widest.status.macroWords = 65535;
    widest.status.macroTime = 4000000000u;
    widest.status.macroEnabled = widest.status.macroAutorun = widest.status.macroRunning = true;
    widest.digest = StoredImageDigest{std::string(64, 'f'), true};
    StatusRow narrowest;
    narrowest.target = {"10.0.0.2", "10.0.0.1", "", ""};
    narrowest.digest = StoredImageDigest{};

    EXPECT_EQ(InventoryHeadings(true),
              "ADDRESS          ADAPTER          SERIAL    HARDWARE  MACRO BYTES  MACRO TIME (UTC)     ENABLED  "
              "AUTORUN  RUNNING  C SOURCE  IMAGE SHA-256");
    EXPECT_EQ(InventoryLine(widest, true),
              "255.255.255.254  255.255.255.253  FFFFFFFF  FFFF           131070  2096-10-02 07:06:40  yes      "
              "yes      yes      yes       " + std::string(64, 'f'));
    EXPECT_EQ(InventoryLine(narrowest, true),
              "10.0.0.2         10.0.0.1         -         -                   0  -                    no       "
              "no       no       -         -");
    // Without --checksum the table ends with the flags.
    EXPECT_EQ(InventoryHeadings(false).substr(InventoryHeadings(false).size() - 7), "RUNNING");
    EXPECT_EQ(InventoryLine(narrowest, false).substr(InventoryLine(narrowest, false).size() - 4), "  no");
}

TEST_F(InventoryTest, ChecksumIsTheSha256OfTheDownloadedFile) {
    SimOptions identity;
    identity.serialNumber = 0xC0FFEE;
    identity.hardwareWord = 0x0203FFFF;
    Simulator("127.0.0.2", identity);
    Simulator("127.0.0.3");
    // An odd length: the image carries a pad byte the digest leaves out.
    const std::string bytes = MacroBytes(3001, 7);
    ASSERT_EQ(Zarvo({"download", WriteFile("macro.hnc", bytes), "127.0.0.2"}).exitCode, 0);

    const ZarvoRun stored = Zarvo({"status", "127.0.0.2", "--checksum", "--json"});
    ASSERT_EQ(stored.exitCode, 0) << stored;
    const nlohmann::json object = stored.Object();
    EXPECT_EQ(object["device"], "127.0.0.2");
    EXPECT_EQ(object["adapter"], "127.0.0.1");
    EXPECT_EQ(object["serial"], "C0FFEE");
    EXPECT_EQ(object["hardware"], "0203");
    EXPECT_EQ(object["image_sha256"], Sha256Of(bytes));
    EXPECT_EQ(object["c_source"], false);

    // Without --checksum nothing is read back; with no macro stored there is nothing to digest.
    const nlohmann::json unasked = Zarvo({"status", "C0FFEE", "--json"}).Object();
    EXPECT_TRUE(unasked["image_sha256"].is_null()) << unasked;
    EXPECT_TRUE(unasked["c_source"].is_null()) << unasked;
    const ZarvoRun empty = Zarvo({"status", "127.0.0.3", "--checksum", "--json"});
    ASSERT_EQ(empty.exitCode, 0) << empty;
    for (const char* field : {"image_sha256", "c_source", "macro_time", "macro_time_utc"})
        EXPECT_TRUE(empty.Object()[field].is_null()) << field << " " << empty;
    EXPECT_EQ(empty.Object()["macro_bytes"], 0);
    EXPECT_EQ(empty.Object()["serial"], "1E240");

    const ZarvoRun text = Zarvo({"status", "127.0.0.2", "--checksum"});
    EXPECT_EQ(text.exitCode, 0) << text;
    EXPECT_NE(text.out.find("serial     C0FFEE\nhardware   0203\n"), std::string::npos) << text;
    EXPECT_NE(text.out.find("image      SHA-256 " + Sha256Of(bytes) + ", no C source\n"), std::string::npos) << text;
    EXPECT_NE(Zarvo({"status", "127.0.0.3", "--checksum"}).out.find("image      none stored\n"), std::string::npos);
}

// A C macro carries its source: the digest is that of the compiled image,
// the very file upload gives back.
TEST_F(InventoryTest, ChecksumOfACMacroTellsItCarriesItsSource) {
    InstallToolchain();
    WriteFile("counter.c", ReadFile(fs::path(ZARVO_SOURCE_DIR) / "tools" / "pic32-toolchain" / "examples" / "counter.c"));
    Simulator("127.0.0.2");
    ASSERT_EQ(Zarvo({"download", "counter.c", "127.0.0.2"}).exitCode, 0);
    ASSERT_EQ(Zarvo({"upload", "back.hnc", "127.0.0.2"}).exitCode, 0);
    const ZarvoRun stored = Zarvo({"status", "127.0.0.2", "--checksum", "--json"});
    ASSERT_EQ(stored.exitCode, 0) << stored;
    EXPECT_EQ(stored.Object()["c_source"], true) << stored;
    EXPECT_EQ(stored.Object()["image_sha256"], Sha256Of(ReadFile(work / "back.hnc"))) << stored;
}

}  // namespace

namespace {

constexpr std::uint32_t SiteSerial = 0x1000;
constexpr std::size_t SiteSize = 4;

// One zarvo-sim site of four controllers, 127.1.0.1 to .4 with serial
// numbers 1000 to 1003, each set up differently before the test: a running
// macro with autorun on, a stopped one, none at all, and one with autorun on
// that has not started.
class SiteInventoryTest : public CliTest {
protected:
    SiteInventoryTest() : site_(SiteOptions()) {}

    static SimOptions SiteOptions() {
        SimOptions options;
        options.bindAddress = "127.1.0.1";
        options.controllers = SiteSize;
        options.serialNumber = SiteSerial;
        return options;
    }

    void SetUp() override {
        std::string error;
        ASSERT_TRUE(site_.Start(error)) << error;
        Store(0, 500, 1800000000, true);
        site_.Controller(0).Locked([](ControllerSimulator& controller) { controller.PowerUp(); });
        Store(1, 300, 1800000100, false);
        Store(3, 40, 1800000300, true);
    }

    void Store(std::size_t index, std::size_t words, std::uint32_t time, bool autorun) {
        StoredMacro macro;
        macro.words.assign(words, static_cast<std::uint16_t>(0x1234 + index));
        macro.fileTime = time;
        macro.autorun = autorun;
        site_.Controller(index).Locked([&](ControllerSimulator& controller) { controller.Store(macro); });
    }

    static std::string Address(std::size_t index) { return "127.1.0." + std::to_string(index + 1); }

    // What the controller at the index holds and does, as the simulator has it.
    nlohmann::json State(std::size_t index) {
        return site_.Controller(index).Locked([](ControllerSimulator& controller) {
            const StoredMacro& stored = controller.Stored();
            char serial[16], hardware[8];
            std::snprintf(serial, sizeof serial, "%X", controller.Options().serialNumber);
            std::snprintf(hardware, sizeof hardware, "%04X", controller.Options().hardwareWord >> 16);
            nlohmann::json state = {{"device", controller.Options().bindAddress},
                                    {"adapter", "127.0.0.1"},
                                    {"serial", serial},
                                    {"hardware", hardware},
                                    {"enabled", !stored.words.empty()},
                                    {"autorun", stored.autorun},
                                    {"running", controller.Running()},
                                    {"macro_bytes", 2 * stored.words.size()}};
            state["macro_time"] = stored.fileTime == 0 ? nlohmann::json() : nlohmann::json(stored.fileTime);
            return state;
        });
    }

    bool Running(std::size_t index) {
        return site_.Controller(index).Locked([](ControllerSimulator& controller) { return controller.Running(); });
    }

    // The rows of a fleet's JSON Lines, and its summary, the last object.
    struct Fleet {
        std::vector<nlohmann::json> rows;
        nlohmann::json summary;
    };
    static Fleet FleetOf(const ZarvoRun& run) {
        Fleet fleet;
        std::vector<nlohmann::json> objects = run.Objects();
        if (objects.empty()) return fleet;
        fleet.summary = objects.back();
        objects.pop_back();
        fleet.rows = objects;
        return fleet;
    }

    SimSite site_;
};

// The inventory: one row per controller in address order, every field as
// the simulator that stands in for it has it.
TEST_F(SiteInventoryTest, StatusAllIsOneRowPerControllerAsEachHolds) {
    const ZarvoRun json = Zarvo({"status", "--all", "--json"});
    ASSERT_EQ(json.exitCode, 0) << json;
    const Fleet fleet = FleetOf(json);
    ASSERT_EQ(fleet.rows.size(), SiteSize) << json;
    for (std::size_t index = 0; index < SiteSize; ++index) {
        SCOPED_TRACE(index);
        const nlohmann::json& row = fleet.rows[index];
        const nlohmann::json state = State(index);
        for (const auto& [field, value] : state.items()) EXPECT_EQ(row[field], value) << field << " " << row;
        for (const char* field : {"image_sha256", "c_source"}) EXPECT_TRUE(row[field].is_null()) << field;
        EXPECT_EQ(row["registers"].size(), 8u);
    }
    // As the simulators were set up: each row is another controller's.
    EXPECT_EQ(fleet.rows[0]["running"], true);
    EXPECT_EQ(fleet.rows[1]["running"], false);
    EXPECT_EQ(fleet.rows[2]["macro_bytes"], 0);
    EXPECT_EQ(fleet.rows[3]["autorun"], true);
    EXPECT_EQ(fleet.summary["summary"], true) << json;
    EXPECT_EQ(fleet.summary["found"], 4);
    EXPECT_EQ(fleet.summary["served"], 4);
    EXPECT_EQ(fleet.summary["failed"], 0);
    // A status verifies nothing: the summary has the field, and no count in it.
    EXPECT_TRUE(fleet.summary.contains("verified") && fleet.summary["verified"].is_null()) << fleet.summary;

    const ZarvoRun text = Zarvo({"status", "--all"});
    ASSERT_EQ(text.exitCode, 0) << text;
    std::istringstream lines(text.out);
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line, InventoryHeadings(false)) << text;
    const std::size_t time = line.find("MACRO TIME"), enabled = line.find("ENABLED");
    const std::vector<std::vector<std::string>> expected = {
        {"127.1.0.1", "127.0.0.1", "1000", "0102", "1000", "2027-01-15", "08:00:00", "yes", "yes", "yes"},
        {"127.1.0.2", "127.0.0.1", "1001", "0102", "600", "2027-01-15", "08:01:40", "yes", "no", "no"},
        {"127.1.0.3", "127.0.0.1", "1002", "0102", "0", "-", "no", "no", "no"},
        {"127.1.0.4", "127.0.0.1", "1003", "0102", "80", "2027-01-15", "08:05:00", "yes", "yes", "no"}};
    for (const std::vector<std::string>& cells : expected) {
        ASSERT_TRUE(std::getline(lines, line)) << text;
        std::istringstream words(line);
        EXPECT_EQ(std::vector<std::string>(std::istream_iterator<std::string>(words), {}), cells) << line;
        // Each under its heading.
        EXPECT_EQ(line.substr(time, cells[5].size()), cells[5]) << line;
        EXPECT_EQ(line.substr(enabled, cells[cells.size() - 3].size()), cells[cells.size() - 3]) << line;
    }
    std::getline(lines, line);
    EXPECT_EQ(line.rfind("summary: ", 0), 0u) << text;
}

// Chosen as download's fleets choose: by serial numbers looked up in one
// scan (one that does not answer fails alone), by --subnet and --exclude.
TEST_F(SiteInventoryTest, StatusOfChosenControllersAndOneThatIsMissing) {
    const ZarvoRun named = Zarvo({"status", "1003", "127.1.0.2", "ABCDEF", "--json"});
    EXPECT_EQ(named.exitCode, 2) << named;
    const Fleet fleet = FleetOf(named);
    ASSERT_EQ(fleet.rows.size(), 3u) << named;
    EXPECT_EQ(fleet.rows[0]["device"], "127.1.0.2");
    EXPECT_EQ(fleet.rows[0]["serial"], "1001");
    EXPECT_EQ(fleet.rows[1]["device"], "127.1.0.4");
    EXPECT_EQ(fleet.rows[2]["device"], "ABCDEF");
    EXPECT_EQ(fleet.rows[2]["not_found"], true);
    EXPECT_EQ(fleet.summary["expected"], 3);
    EXPECT_EQ(fleet.summary["served"], 2);
    EXPECT_EQ(fleet.summary["not_found"], 1);
    const ZarvoRun text = Zarvo({"status", "1003", "ABCDEF"});
    EXPECT_EQ(text.exitCode, 2) << text;
    EXPECT_NE(text.out.find("summary: expected 2, found 1, served 1, failed 0, not found 1 in "), std::string::npos)
        << text;

    const ZarvoRun chosen = Zarvo({"status", "--all", "--subnet", "127.1.0.0/30", "--exclude", "1001", "--json"});
    ASSERT_EQ(chosen.exitCode, 0) << chosen;
    std::vector<std::string> devices;
    for (const nlohmann::json& row : FleetOf(chosen).rows) devices.push_back(row["device"]);
    EXPECT_EQ(devices, (std::vector<std::string>{"127.1.0.1", "127.1.0.3"}));
    EXPECT_NE(Zarvo({"status", "--all", "--expect", "5"}).exitCode, 0);
}

// --checksum for each controller: the SHA-256 of the file the test
// downloaded to it, null where none is stored.
TEST_F(SiteInventoryTest, StatusAllChecksumIsTheSha256OfEachDownloadedFile) {
    const std::string second = MacroBytes(2000, 11), fourth = MacroBytes(777, 12);
    ASSERT_EQ(Zarvo({"download", WriteFile("second.hnc", second), "127.1.0.2"}).exitCode, 0);
    ASSERT_EQ(Zarvo({"download", WriteFile("fourth.hnc", fourth), "127.1.0.4"}).exitCode, 0);
    Store(0, 0, 0, false);
    const ZarvoRun json = Zarvo({"status", "--all", "--checksum", "--json"});
    ASSERT_EQ(json.exitCode, 0) << json;
    const Fleet fleet = FleetOf(json);
    ASSERT_EQ(fleet.rows.size(), SiteSize) << json;
    const nlohmann::json none;
    const std::vector<nlohmann::json> digests = {none, Sha256Of(second), none, Sha256Of(fourth)};
    for (std::size_t index = 0; index < SiteSize; ++index) {
        EXPECT_EQ(fleet.rows[index]["image_sha256"], digests[index]) << index;
        EXPECT_EQ(fleet.rows[index]["c_source"], digests[index].is_null() ? none : nlohmann::json(false)) << index;
    }
    const ZarvoRun text = Zarvo({"status", "--all", "--checksum"});
    EXPECT_EQ(text.out.rfind(InventoryHeadings(true) + "\n", 0), 0u) << text;
    EXPECT_NE(text.out.find("  no        " + Sha256Of(fourth) + "\n"), std::string::npos) << text;
}

// run, stop and autorun for many: each controller switched as asked, one
// that cannot be failing alone.
TEST_F(SiteInventoryTest, RunStopAndAutorunServeEveryControllerChosen) {
    const ZarvoRun started = Zarvo({"run", "127.1.0.2", "127.1.0.4", "--json"});
    ASSERT_EQ(started.exitCode, 0) << started;
    const Fleet fleet = FleetOf(started);
    ASSERT_EQ(fleet.rows.size(), 2u) << started;
    for (const nlohmann::json& row : fleet.rows) {
        EXPECT_EQ(row["running"], true) << row;
        EXPECT_EQ(row["changed"], true) << row;
    }
    EXPECT_EQ(fleet.summary["served"], 2) << started;
    for (const std::size_t index : {0u, 1u, 3u}) EXPECT_TRUE(Running(index)) << index;
    EXPECT_FALSE(Running(2));

    // The one without a macro is refused; the one already running says so.
    const ZarvoRun refused = Zarvo({"run", "127.1.0.3", "1000"});
    EXPECT_EQ(refused.exitCode, 3) << refused;
    EXPECT_NE(refused.out.find("127.1.0.1: running (already)\n"), std::string::npos) << refused;
    EXPECT_NE(refused.out.find("summary: "), std::string::npos) << refused;

    const ZarvoRun stopped = Zarvo({"stop", "--all"});
    ASSERT_EQ(stopped.exitCode, 0) << stopped;
    for (std::size_t index = 0; index < SiteSize; ++index) EXPECT_FALSE(Running(index)) << index;
    EXPECT_NE(stopped.out.find("127.1.0.3: stopped (already)\n"), std::string::npos) << stopped;

    const ZarvoRun autorun = Zarvo({"autorun", "off", "--all", "--exclude", "127.1.0.3", "--json"});
    ASSERT_EQ(autorun.exitCode, 0) << autorun;
    for (std::size_t index : {0u, 1u, 3u}) EXPECT_EQ(State(index)["autorun"], false) << index;
    EXPECT_EQ(FleetOf(autorun).rows.size(), 3u) << autorun;
}

// The messages and values of several controllers, each line told by its
// controller; each session asks its controller's status on every poll.
TEST_F(SiteInventoryTest, MonitorOfSeveralTellsEachLinesController) {
    const ZarvoRun json = Zarvo({"monitor", "127.1.0.1", "127.1.0.2", "--values", "--for", "2.3", "--json"});
    ASSERT_EQ(json.exitCode, 0) << json;
    std::set<std::string> devices;
    std::map<std::string, int> values;
    for (const nlohmann::json& object : json.Objects()) {
        if (object.contains("text")) devices.insert(object["device"].get<std::string>());
        if (object.contains("registers")) ++values[object["device"].get<std::string>()];
    }
    // Only the first runs its macro, and only a running macro talks.
    EXPECT_EQ(devices, (std::set<std::string>{"127.1.0.1"})) << json;
    // Its first register counts up as it runs; the stopped one's values stand still.
    EXPECT_GE(values["127.1.0.1"], 3) << json;
    EXPECT_EQ(values["127.1.0.2"], 1) << json;

    // Ctrl-C ends it as it ends the monitor of one controller.
    ASSERT_EQ(Zarvo({"run", "127.1.0.2"}).exitCode, 0);
    const ZarvoRun text =
        Run({"/usr/bin/timeout", "--preserve-status", "-s", "INT", "2.3", ZarvoProgram(), "monitor", "--all"});
    EXPECT_EQ(text.exitCode, 0) << text;
    for (const char* line : {"127.1.0.1: Macro running ", "127.1.0.2: Macro running "})
        EXPECT_NE(text.out.find(line), std::string::npos) << text;
    EXPECT_NE(text.out.find("summary: 4 found, 4 served, 0 failed in "), std::string::npos) << text;
}

}  // namespace
