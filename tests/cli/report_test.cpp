// --report FILE: one JSON line per controller and operation, its fields
// held against what the simulated controller holds; failures recorded with
// their outcome; lines added after those there; a file that cannot take
// them refused before anything is sent, or an error when the disk fills.
#include "cli_fixture.h"

#include <unistd.h>

#include <ctime>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "link/protocol.h"
#include "support/file_contents.h"
#include "support/full_disk.h"

namespace {

namespace fs = std::filesystem;

// Every field a record has, in its order.
const std::vector<std::string> RecordFields = {
    "time",           "serial",           "device",         "adapter",           "operation",
    "image_sha256",   "image_bytes",      "macro_bytes_before", "macro_time_before", "macro_bytes_after",
    "macro_time_after", "attempts",       "outcome",        "exit_code",         "text"};

// What a simulated controller holds, in the units of a record's macro_bytes and macro_time fields.
// An empty controller is {0, 0}.
struct StoredState {
    std::size_t bytes;
    std::uint32_t time;
};

class ReportTest : public CliTest {
protected:
    // Built from the base fixture's work folder, which is constructed first. It is not const,
    // because the full-disk test points it at another folder.
    std::string report = (work / "report.jsonl").string();

    // Each line of the report as an object; every line whole, and every
    // line after the first earlier ones with every field.
    std::vector<nlohmann::json> Records(std::size_t earlier = 0) const {
        std::vector<nlohmann::json> records;
        std::istringstream lines(ReadFile(report));
        for (std::string line; std::getline(lines, line);) {
            // With exceptions off, a broken line parses to a discarded value and fails the check
            // below with its text, where a throw would end the test without showing it.
            const nlohmann::json record = nlohmann::json::parse(line, nullptr, false);
            EXPECT_TRUE(record.is_object()) << line;
            // Lines that were there before need only be JSON objects, as they can come from
            // elsewhere and lack the record's fields.
            if (records.size() < earlier) {
                records.push_back(record);
                continue;
            }
            std::vector<std::string> keys;
            for (const auto& item : record.items()) keys.push_back(item.key());
            // The right count together with the presence of each field means no field is missing
            // and none is extra. Their order is not tested: nlohmann::json keeps keys sorted by
            // name, not as they stood in the line.
            EXPECT_EQ(keys.size(), RecordFields.size()) << line;
            for (const std::string& field : RecordFields) EXPECT_TRUE(record.contains(field)) << field << ": " << line;
            records.push_back(record);
        }
        return records;
    }

    static StoredState Stored(SimServer& simulator) {
        // Size and time are read under one lock, so they belong to the same macro even while the
        // simulator is serving. A word is two bytes, so 600 words count as 1200.
        return simulator.Locked([](ControllerSimulator& controller) {
            return StoredState{controller.Stored().words.size() * 2, controller.Stored().fileTime};
        });
    }

    // The digest sha256sum gives for the file: computed apart from zarvo.
    std::string Sha256Sum(const std::string& file) const {
        const ZarvoRun sum = Run({"/usr/bin/sha256sum", file});
        EXPECT_EQ(sum.exitCode, 0) << sum;
        // sha256sum prints the digest first and the file name after it. A SHA-256 digest is 32
        // bytes, hence 64 hex digits.
        return sum.out.substr(0, 64);
    }
};

// The word in when completes the field names: "before" reads macro_bytes_before and
// macro_time_before. State should come from the simulator or from what the test stored there, so
// that the record is checked against something other than itself.
void ExpectStored(const nlohmann::json& record, const std::string& when, const StoredState& state) {
    EXPECT_EQ(record["macro_bytes_" + when], state.bytes) << record;
    EXPECT_EQ(record["macro_time_" + when], state.time) << record;
}

// A field that does not apply is written as null and not left out. Records has already checked
// that the fields are present, which the const operator[] used here needs.
void ExpectNull(const nlohmann::json& record, const std::vector<std::string>& fields) {
    for (const std::string& field : fields) EXPECT_TRUE(record[field].is_null()) << field << ": " << record;
}

// Seconds since 1970 of "2027-01-04T01:02:03.456Z".
std::time_t SecondsOf(const std::string& time) {
    std::tm parts{};
    int milliseconds = 0;
    // Seven is the number of conversions. The milliseconds are read and dropped, so the result is
    // rounded down to a whole second, as std::time's values are.
    EXPECT_EQ(std::sscanf(time.c_str(), "%d-%d-%dT%d:%d:%d.%dZ", &parts.tm_year, &parts.tm_mon, &parts.tm_mday,
                          &parts.tm_hour, &parts.tm_min, &parts.tm_sec, &milliseconds),
              7)
        << time;
    // std::tm counts years from 1900 and months from 0, so 2027-01 becomes 127 and 0.
    parts.tm_year -= 1900;
    parts.tm_mon -= 1;
    // timegm takes the parts as UTC. mktime would read them in the local zone and shift the result
    // by its offset.
    return timegm(&parts);
}

TEST_F(ReportTest, EachOperationAddsALineThatTellsTheControllersStateBeforeAndAfter) {
    SimOptions options;
    options.serialNumber = 0xABC123;
    SimServer& simulator = Simulator("127.0.0.2", options);
    // A line without the record's fields, there to show that zarvo adds to the file and does not
    // replace it.
    WriteFileContents(report, "{\"kept\":\"a line from before\"}\n");
    const std::string file = WriteFile("macro.hnc", MacroBytes(3001, 7));
    const std::string digest = Sha256Sum(file);
    // Taken before the first command, as end is after the last. All three times are cut to whole
    // seconds, so a record written within the same second as start still compares as not earlier.
    const std::time_t start = std::time(nullptr);

    const ZarvoRun download = Zarvo({"download", "macro.hnc", "127.0.0.2", "--report", report, "--json"});
    ASSERT_EQ(download.exitCode, 0) << download;
    const StoredState downloaded = Stored(simulator);
    // The number given to MacroBytes is not the stored size: 3001 gives 3010 here, as 1001 gives
    // 1010 in the full-disk test.
    ASSERT_EQ(downloaded.bytes, 3010u);
    // The results of download and verify name the controller and the image too.
    EXPECT_EQ(download.Object()["serial"], "ABC123") << download;
    EXPECT_EQ(download.Object()["image_sha256"], digest) << download;
    const ZarvoRun verify = Zarvo({"verify", "macro.hnc", "ABC123", "--report", report, "--json"});
    ASSERT_EQ(verify.exitCode, 0) << verify;
    EXPECT_EQ(verify.Object()["serial"], "ABC123") << verify;
    EXPECT_EQ(verify.Object()["image_sha256"], digest) << verify;
    for (const std::vector<std::string>& command :
         {std::vector<std::string>{"run", "127.0.0.2"}, {"stop", "127.0.0.2"}, {"autorun", "on", "127.0.0.2"},
          {"status", "127.0.0.2"}, {"upload", "back.hnc", "127.0.0.2"}}) {
        // Elements of a braced list are const, so the command is copied before the report
        // arguments are added.
        std::vector<std::string> arguments = command;
        arguments.insert(arguments.end(), {"--report", report});
        const ZarvoRun run = Zarvo(arguments);
        ASSERT_EQ(run.exitCode, 0) << run;
    }
    const std::time_t end = std::time(nullptr);

    const std::vector<nlohmann::json> records = Records(1);
    // The line from before and seven operations: download, verify, five from the loop.
    ASSERT_EQ(records.size(), 8u) << ReadFile(report);
    EXPECT_EQ(records[0], nlohmann::json::parse("{\"kept\":\"a line from before\"}"));
    const std::vector<std::string> operations = {"download", "verify", "run", "stop", "autorun on", "status", "upload"};
    for (std::size_t i = 0; i < operations.size(); ++i) {
        // Shifted by one, past the line that was there before.
        const nlohmann::json& record = records[i + 1];
        SCOPED_TRACE(operations[i]);
        EXPECT_EQ(record["operation"], operations[i]);
        EXPECT_EQ(record["serial"], "ABC123");
        EXPECT_EQ(record["device"], "127.0.0.2");
        EXPECT_EQ(record["adapter"], "127.0.0.1");
        EXPECT_EQ(record["outcome"], "done");
        EXPECT_EQ(record["exit_code"], 0);
        EXPECT_EQ(record["text"], "");
        // The time it ended, in UTC.
        const std::string time = record["time"];
        EXPECT_TRUE(std::regex_match(time, std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)"))) << time;
        EXPECT_GE(SecondsOf(time), start);
        EXPECT_LE(SecondsOf(time), end);
        // The first download finds an empty controller. The operations after it find the
        // downloaded macro and leave its size and time as they were.
        ExpectStored(record, "before", i == 0 ? StoredState{0, 0} : downloaded);
        ExpectStored(record, "after", downloaded);
        // Download, verify and upload name the image by the file's digest; the others handle none.
        const bool image = i < 2 || operations[i] == "upload";
        if (image) {
            EXPECT_EQ(record["image_sha256"], digest);
            // The size is that of the macro as stored, 3010 bytes, for download, verify and upload
            // alike.
            EXPECT_EQ(record["image_bytes"], downloaded.bytes);
        } else {
            ExpectNull(record, {"image_sha256", "image_bytes"});
        }
        // Attempts are counted for the download. For the other operations, verify and upload
        // included, the field is null.
        if (i == 0)
            EXPECT_EQ(record["attempts"], 1);
        else
            ExpectNull(record, {"attempts"});
    }
    // The uploaded file equals the downloaded one byte for byte, which is why the upload's record
    // can carry the same digest.
    EXPECT_EQ(Sha256Sum((work / "back.hnc").string()), digest);
}

TEST_F(ReportTest, AFailedOperationIsRecordedWithItsOutcomeExitCodeAndText) {
    SimOptions options;
    options.refusal = {DownloadBlock, 111};
    SimServer& simulator = Simulator("127.0.0.2", options);
    // What the controller held before the refused download.
    simulator.Locked([](ControllerSimulator& controller) {
        // 600 words are the 1200 bytes expected as the state before. With a macro already there, a
        // record that merely wrote zeros could not pass.
        controller.Store(StoredMacro{std::vector<std::uint16_t>(600, 0x1234), BasicMacroKind, 1700000000});
    });
    const std::string file = WriteFile("macro.hnc", MacroBytes(2001, 8));
    const ZarvoRun download = Zarvo({"download", "macro.hnc", "127.0.0.2", "--report", report, "--json"});
    ASSERT_EQ(download.exitCode, 3) << download;
    // Nothing answers at 127.0.0.9.
    const ZarvoRun silent = Zarvo({"run", "127.0.0.9", "--report", report, "--json"});
    // No answer ends with exit code 2, where the refusal above ended with 3. Both runs still leave
    // a line in the report.
    ASSERT_EQ(silent.exitCode, 2) << silent;

    const std::vector<nlohmann::json> records = Records();
    ASSERT_EQ(records.size(), 2u) << ReadFile(report);
    const nlohmann::json& refused = records[0];
    EXPECT_EQ(refused["outcome"], "refused");
    EXPECT_EQ(refused["exit_code"], 3);
    // The report and the JSON error on standard output must carry the same words.
    EXPECT_EQ(refused["text"], download.Object()["error"]);
    EXPECT_NE(refused["text"].get<std::string>().find("Error Programming Flash."), std::string::npos) << refused;
    EXPECT_EQ(refused["image_sha256"], Sha256Sum(file));
    EXPECT_EQ(refused["image_bytes"], 2010);
    ExpectStored(refused, "before", {1200, 1700000000});
    // Compared with what the simulator holds now and not with the state before, since a refused
    // download need not leave the old macro in place.
    ExpectStored(refused, "after", Stored(simulator));
    // A download refused gave up at once: the first attempt was its last.
    EXPECT_EQ(refused["attempts"], 1);

    const nlohmann::json& unanswered = records[1];
    EXPECT_EQ(unanswered["device"], "127.0.0.9");
    EXPECT_EQ(unanswered["operation"], "run");
    EXPECT_EQ(unanswered["outcome"], "no_response");
    EXPECT_EQ(unanswered["exit_code"], 2);
    EXPECT_EQ(unanswered["text"], silent.Object()["error"]);
    // The address was given, so the device is known. Serial and states would have had to come from
    // the controller, and run handles no image.
    ExpectNull(unanswered, {"serial", "image_sha256", "image_bytes", "macro_bytes_before", "macro_time_before",
                            "macro_bytes_after", "macro_time_after", "attempts"});
}

// Ctrl-C ends the download at once: its record says so, with what the controller held before.
TEST_F(ReportTest, AnInterruptedDownloadIsRecordedAsInterrupted) {
    Simulator("127.0.0.2");
    const std::string file = WriteFile("macro.hnc", MacroBytes(131000, 13));
    // The shell starts zarvo in the background, waits for "download" in its error output for about
    // 30 seconds at most (600 sleeps of 0.05), then sends SIGINT. A shell without job control
    // starts such a command with SIGINT ignored, so zarvo has to set its own handler. The large
    // macro keeps the download going long enough to be interrupted.
    const ZarvoRun interrupted =
        Run({"/bin/sh", "-c",
             "'" + ZarvoProgram() + "' download macro.hnc 127.0.0.2 --report '" + report +
                 "' 2>errors & pid=$!\n"
                 "i=0; until grep -q download errors || [ $i -gt 600 ]; do sleep 0.05; i=$((i+1)); done\n"
                 "kill -INT $pid; wait $pid"});
    // wait passes on zarvo's status. A process killed by SIGINT would also read as 128 + 2 = 130
    // in the shell, so the exit code alone does not prove an orderly end. The record checked below
    // does.
    ASSERT_EQ(interrupted.exitCode, 130) << interrupted;
    const std::vector<nlohmann::json> records = Records();
    ASSERT_EQ(records.size(), 1u) << ReadFile(report);
    EXPECT_EQ(records[0]["outcome"], "interrupted");
    EXPECT_EQ(records[0]["exit_code"], 130);
    // rfind with position 0 can match at the start alone, so this asks whether the text begins
    // with "interrupted".
    EXPECT_EQ(records[0]["text"].get<std::string>().rfind("interrupted", 0), 0u) << records[0];
    EXPECT_EQ(records[0]["image_sha256"], Sha256Sum(file));
    ExpectStored(records[0], "before", {0, 0});
    // Not asked again on the way out.
    ExpectNull(records[0], {"macro_bytes_after", "macro_time_after"});
}

// A record that could not be kept would be lost: nothing is sent.
TEST_F(ReportTest, AReportFileThatCannotBeOpenedIsRefusedBeforeAnythingIsSent) {
    SimServer& simulator = Simulator("127.0.0.2");
    WriteFile("macro.hnc", MacroBytes(1001, 9));
    // The folder is missing, so the report cannot be created even though its own name is fine.
    const std::string unreachable = (work / "no such folder" / "report.jsonl").string();
    const ZarvoRun download = Zarvo({"download", "macro.hnc", "127.0.0.2", "--report", unreachable, "--json"});
    EXPECT_EQ(download.exitCode, 6) << download;
    EXPECT_EQ(download.Object()["error"], "Error writing file report.jsonl (No such file or directory): " + unreachable)
        << download;
    // The controller is still empty: the report is opened before the download starts, not when its
    // record is due.
    EXPECT_EQ(Stored(simulator).bytes, 0u);
    EXPECT_FALSE(fs::exists(unreachable));
    // A missing file where one can be made is made.
    const ZarvoRun status = Zarvo({"status", "127.0.0.2", "--report", report});
    EXPECT_EQ(status.exitCode, 0) << status;
    EXPECT_EQ(Records().size(), 1u);
}

// A fleet keeps one line per controller: those served with their state,
// the one that refused with its outcome, a serial number no controller
// answered with as not found.
TEST_F(ReportTest, AFleetRecordsEveryControllerItWasGiven) {
    std::map<std::string, SimServer*> simulators;
    for (const auto& [address, serial] : {std::pair<std::string, std::uint32_t>{"127.0.0.2", 0x2002},
                                          {"127.0.0.3", 0x2003}, {"127.0.0.4", 0x2004}}) {
        SimOptions options;
        options.serialNumber = serial;
        // One of the three refuses its blocks, so a single run yields done, refused and not found
        // together.
        if (address == "127.0.0.3") options.refusal = {DownloadBlock, 111};
        simulators[address] = &Simulator(address, options);
    }
    const std::string file = WriteFile("macro.hnc", MacroBytes(5001, 14));
    // Two controllers are given by address, one by its serial number 2004, and ABCDEF is a serial
    // number that no simulator has.
    const ZarvoRun fleet = Zarvo({"download", "macro.hnc", "127.0.0.2", "127.0.0.3", "2004", "ABCDEF", "--report",
                                  report, "--json"});
    // The run meets both a refusal (3) and a missing controller (2), and the refusal's code is the
    // one it ends with.
    EXPECT_EQ(fleet.exitCode, 3) << fleet;

    std::map<std::string, nlohmann::json> bySerial;
    // Keyed by serial number, so the test does not depend on the order in which controllers
    // finish. Two lines for one controller would fall together and leave fewer than four keys.
    for (const nlohmann::json& record : Records()) bySerial[record["serial"].get<std::string>()] = record;
    ASSERT_EQ(bySerial.size(), 4u) << ReadFile(report);
    for (const auto& [serial, address] : {std::pair<std::string, std::string>{"2002", "127.0.0.2"}, {"2004", "127.0.0.4"}}) {
        const nlohmann::json& served = bySerial[serial];
        SCOPED_TRACE(serial);
        EXPECT_EQ(served["device"], address);
        EXPECT_EQ(served["adapter"], "127.0.0.1");
        EXPECT_EQ(served["operation"], "download");
        EXPECT_EQ(served["outcome"], "done");
        EXPECT_EQ(served["image_sha256"], Sha256Sum(file));
        EXPECT_EQ(served["attempts"], 1);
        ExpectStored(served, "before", {0, 0});
        ExpectStored(served, "after", Stored(*simulators[address]));
        EXPECT_EQ(served["macro_bytes_after"], 5010);
    }
    const nlohmann::json& refused = bySerial["2003"];
    EXPECT_EQ(refused["device"], "127.0.0.3");
    EXPECT_EQ(refused["outcome"], "refused");
    EXPECT_EQ(refused["exit_code"], 3);
    EXPECT_NE(refused["text"].get<std::string>().find("Error Programming Flash."), std::string::npos) << refused;
    ExpectStored(refused, "after", Stored(*simulators["127.0.0.3"]));
    // The reverse of a silent address: here the serial number is known from the command line and
    // the device is null, as it was never matched to an address.
    const nlohmann::json& absent = bySerial["ABCDEF"];
    EXPECT_EQ(absent["outcome"], "no_response");
    EXPECT_EQ(absent["exit_code"], 2);
    EXPECT_NE(absent["text"].get<std::string>().find("ABCDEF"), std::string::npos) << absent;
    ExpectNull(absent, {"device", "adapter", "image_sha256", "macro_bytes_before", "macro_bytes_after", "attempts"});
}

// Controllers a staged fleet did not start have their line: untouched, and why.
TEST_F(ReportTest, AStagedFleetRecordsThoseItDidNotStart) {
    for (const std::string address : {"127.0.0.2", "127.0.0.3", "127.0.0.4"}) {
        SimOptions options;
        if (address == "127.0.0.2") options.refusal = {DownloadBlock, 111};
        Simulator(address, options);
    }
    WriteFile("macro.hnc", MacroBytes(2001, 15));
    // With one job at a time the first controller's refusal comes before the others start, and a
    // limit of one failure then keeps them from starting.
    const ZarvoRun fleet = Zarvo({"download", "macro.hnc", "127.0.0.2", "127.0.0.3", "127.0.0.4", "--jobs", "1",
                                  "--max-failures", "1", "--report", report, "--json"});
    EXPECT_EQ(fleet.exitCode, 3) << fleet;
    // The three simulators keep the default serial number, so the device address is what tells
    // their records apart.
    std::map<std::string, nlohmann::json> byDevice;
    for (const nlohmann::json& record : Records()) byDevice[record["device"].get<std::string>()] = record;
    ASSERT_EQ(byDevice.size(), 3u) << ReadFile(report);
    EXPECT_EQ(byDevice["127.0.0.2"]["outcome"], "refused");
    for (const std::string address : {"127.0.0.3", "127.0.0.4"}) {
        const nlohmann::json& untouched = byDevice[address];
        EXPECT_EQ(untouched["text"], "not started") << untouched;
        // A controller that was not started carries exit code 3 as well, so its text is what sets
        // it apart from the one that refused.
        EXPECT_EQ(untouched["exit_code"], 3) << untouched;
        EXPECT_EQ(untouched["adapter"], "127.0.0.1") << untouched;
        ExpectNull(untouched, {"image_sha256", "macro_bytes_before", "macro_bytes_after", "attempts"});
    }
}

// Every command for many keeps a line per controller: stopping a whole line, its inventory.
TEST_F(ReportTest, StopAndStatusForManyRecordEachController) {
    std::map<std::string, SimServer*> simulators;
    for (const std::string address : {"127.0.0.2", "127.0.0.3"}) {
        SimOptions options;
        options.serialNumber = address == "127.0.0.2" ? 0x4002 : 0x4003;
        simulators[address] = &Simulator(address, options);
        simulators[address]->Locked([](ControllerSimulator& controller) {
            // 300 words, so 600 bytes in the records. Neither stop nor status may change this size
            // or time.
            controller.Store(StoredMacro{std::vector<std::uint16_t>(300, 0x4242), BasicMacroKind, 1750000000});
        });
    }
    ASSERT_EQ(Zarvo({"stop", "--all", "--report", report}).exitCode, 0);
    // One controller by address and one by serial number. Both records must name the device
    // address all the same.
    ASSERT_EQ(Zarvo({"status", "127.0.0.2", "4003", "--report", report}).exitCode, 0);
    const std::vector<nlohmann::json> records = Records();
    ASSERT_EQ(records.size(), 4u) << ReadFile(report);
    std::map<std::string, int> operations;
    for (const nlohmann::json& record : records) {
        ++operations[record["operation"].get<std::string>()];
        EXPECT_EQ(record["outcome"], "done") << record;
        const std::string device = record["device"];
        // Checked first because operator[] on the map would add a null pointer for an unknown
        // device, and Stored would be called through it.
        ASSERT_EQ(simulators.count(device), 1u) << record;
        EXPECT_EQ(record["serial"], device == "127.0.0.2" ? "4002" : "4003") << record;
        ExpectStored(record, "before", {600, 1750000000});
        ExpectStored(record, "after", Stored(*simulators[device]));
    }
    EXPECT_EQ(operations, (std::map<std::string, int>{{"status", 2}, {"stop", 2}}));
}

// Four processes append to one file at the same time. Lines written into each other would fail in
// Records as text that is no JSON object, and a lost line would leave a serial number out of the
// set.
TEST_F(ReportTest, SeveralZarvosAtOnceEachAddAWholeLine) {
    const std::vector<std::string> addresses = {"127.0.0.2", "127.0.0.3", "127.0.0.4", "127.0.0.5"};
    for (std::size_t i = 0; i < addresses.size(); ++i) {
        SimOptions options;
        // Serial numbers are reported in hex, so 0x100 to 0x103 appear as "100" to "103".
        options.serialNumber = 0x100 + static_cast<std::uint32_t>(i);
        Simulator(addresses[i], options);
    }
    WriteFile("macro.hnc", MacroBytes(20001, 10));
    std::vector<pid_t> zarvos;
    // All are started before any is waited for, so that their downloads overlap.
    for (const std::string& address : addresses)
        zarvos.push_back(StartZarvo({"download", "macro.hnc", address, "--report", report}, "zarvo-" + address));
    for (const pid_t zarvo : zarvos) EXPECT_EQ(EndProcess(zarvo, 0), 0);
    std::set<std::string> serials;
    for (const nlohmann::json& record : Records()) {
        EXPECT_EQ(record["outcome"], "done") << record;
        serials.insert(record["serial"].get<std::string>());
    }
    EXPECT_EQ(serials, (std::set<std::string>{"100", "101", "102", "103"}));
}

// The operation done, its record lost: that is a file error, and the file keeps whole lines only.
TEST_F(ReportTest, OnAFullDiskTheRecordIsAnErrorAndTheFileKeepsItsLines) {
    FullDisk disk(folder.Path() / "disk");
    ZARVO_SKIP_WITHOUT_FULL_DISK(disk);
    SimServer& simulator = Simulator("127.0.0.2");
    report = (disk.Folder() / "report.jsonl").string();
    // A line that fills its pages to the last byte: the record needs a page more.
    const std::string kept = "{\"kept\":\"" + std::string(static_cast<std::size_t>(sysconf(_SC_PAGESIZE)) - 12, 'k') + "\"}\n";
    // The braces, key, quotes and newline take 12 bytes, so with 4096-byte pages 4084 letters fill
    // the page exactly. It is written before the disk is filled, while there is still room.
    WriteFileContents(report, kept);
    disk.Fill();
    WriteFile("macro.hnc", MacroBytes(1001, 11));
    const ZarvoRun download = Zarvo({"download", "macro.hnc", "127.0.0.2", "--report", report, "--json"});
    EXPECT_EQ(download.exitCode, 6) << download;
    const std::vector<nlohmann::json> objects = download.Objects();
    // Two objects for one command: the download's own result, verified, and then the error about
    // its record. The exit code is the file error's 6 although the controller holds the macro.
    ASSERT_EQ(objects.size(), 2u) << download;
    EXPECT_EQ(objects[0]["verified"], true) << download;
    EXPECT_EQ(objects[1]["error"], "Error writing file report.jsonl (No space left on device): " + report) << download;
    EXPECT_EQ(Stored(simulator).bytes, 1010u);
    // Compared byte for byte, so not even the beginning of the new record may remain after the
    // kept line.
    EXPECT_EQ(ReadFile(report), kept);
}

}  // namespace
