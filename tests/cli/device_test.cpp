// The commands about one controller's state: list, status, run, stop,
// autorun and monitor, against simulated controllers.
#include "cli_fixture.h"

#include <algorithm>
#include <csignal>
#include <regex>
#include <sstream>

#include "discovery/discover_devices.h"
#include "support/discover_answerer.h"
#include "transfer/value_csv.h"

namespace {

// Adds the steps that bring a simulated controller into the state a test starts from, using
// zarvo's own commands, so a broken download or run shows up in these tests as well.
class DeviceTest : public CliTest {
protected:
    // A simulator must already answer for the device. The helper returns void because ASSERT_EQ
    // leaves the function with a plain return.
    void StoreMacro(const std::string& device) {
        const ZarvoRun download = Zarvo({"download", WriteFile("stored.hnc", MacroBytes(900, 1)), device});
        ASSERT_EQ(download.exitCode, 0) << download;
    }
    // A simulator at the address with a macro stored and running.
    void RunningMacro(const std::string& device) {
        Simulator(device);
        StoreMacro(device);
        ASSERT_EQ(Zarvo({"run", device}).exitCode, 0);
    }
};

TEST_F(DeviceTest, ListsEveryControllerThatAnswersTheScan) {
    SimOptions second;
    // The two values differ from the simulator's defaults, so the rows can be told apart by more
    // than their address.
    second.serialNumber = 0xBEEF;
    second.hardwareWord = 0x0203FFFF;
    Simulator("127.0.0.2");
    Simulator("127.0.0.3", second);

    const ZarvoRun json = Zarvo({"list", "--json"});
    ASSERT_EQ(json.exitCode, 0) << json;
    std::vector<nlohmann::json> rows = json.Objects();
    ASSERT_EQ(rows.size(), 2u) << json;
    // The answers to a scan may come in any order, so the rows are sorted before they are compared
    // one by one.
    std::sort(rows.begin(), rows.end(), [](auto& a, auto& b) { return a["address"] < b["address"]; });
    EXPECT_EQ(rows[0], nlohmann::json({{"adapter", "127.0.0.1"}, {"address", "127.0.0.2"}, {"serial", "1E240"}, {"hardware", "0102"}}));
    // The hardware field is the upper half of the word in hexadecimal: 0x0203FFFF shows as 0203.
    EXPECT_EQ(rows[1], nlohmann::json({{"adapter", "127.0.0.1"}, {"address", "127.0.0.3"}, {"serial", "BEEF"}, {"hardware", "0203"}}));

    const ZarvoRun text = Zarvo({"list"});
    EXPECT_EQ(text.exitCode, 0);
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(text.out.rfind("ADAPTER ", 0), 0u) << text;
    EXPECT_NE(text.out.find("127.0.0.1        127.0.0.3        BEEF      0203"), std::string::npos) << text;
}

// More controllers than a scan lists: the list stops there and says so on
// standard error, where the rows' reader does not trip on it.
TEST_F(DeviceTest, AListOfMoreControllersThanAScanListsEndsWithANote) {
    // The scan's limit is 4096, so 4396 controllers answer and 300 of them must be left out. The
    // answerer has to live until the run is over.
    const DiscoverAnswerer controllers(ManyControllers(MaxScanDevices + 300, 2), "127.255.255.255", EveryRequest);
    const ZarvoRun json = Zarvo({"list", "--json"});
    ASSERT_EQ(json.exitCode, 0) << json.err;
    EXPECT_EQ(json.Objects().size(), MaxScanDevices);
    EXPECT_NE(json.err.find("NOTE: The scan lists the first 4096 controllers only; "), std::string::npos) << json.err;
}

TEST_F(DeviceTest, ListsNothingWhenNothingAnswers) {
    const ZarvoRun json = Zarvo({"list", "--json"});
    // A scan without answers is a result, not a failure: exit code 0 and not a single JSON line.
    EXPECT_EQ(json.exitCode, 0) << json;
    EXPECT_EQ(json.out, "");
    // On the terminal the empty table comes with a word why.
    const ZarvoRun text = Zarvo({"list"});
    EXPECT_EQ(text.exitCode, 0) << text;
    EXPECT_EQ(text.err, "zarvo: note: no controller answered\n") << text;
}

TEST_F(DeviceTest, StatusByAddressAndBySerialNumber) {
    SimOptions options;
    options.serialNumber = 0xC0FFEE;
    Simulator("127.0.0.4", options);
    StoreMacro("127.0.0.4");

    // One controller named three ways: by address and by its serial number in hexadecimal, in
    // either case. The report gives the address each time, so the number has been resolved.
    for (const std::string device : {"127.0.0.4", "c0ffee", "C0FFEE"}) {
        const ZarvoRun status = Zarvo({"status", device, "--json"});
        ASSERT_EQ(status.exitCode, 0) << status;
        const nlohmann::json object = status.Object();
        EXPECT_EQ(object["device"], "127.0.0.4");
        EXPECT_EQ(object["enabled"], true);
        EXPECT_EQ(object["running"], false);
        EXPECT_EQ(object["autorun"], false);
        // 900 bytes, 0xFF, a pad byte and the end marker.
        EXPECT_EQ(object["macro_bytes"], 910);
        // The exact time depends on when the test runs, so a lower bound has to do; it rules out a
        // zero or a missing time.
        EXPECT_GT(object["macro_time"].get<long long>(), 1700000000);
        // Only the length is checked: a time of the form YYYY-MM-DDThh:mm:ssZ has 20 characters.
        EXPECT_EQ(object["macro_time_utc"].get<std::string>().size(), 20u);
        EXPECT_EQ(object["registers"].size(), 8u);
        EXPECT_EQ(object["floats"].size(), 8u);
    }
    const ZarvoRun text = Zarvo({"status", "127.0.0.4"});
    EXPECT_EQ(text.exitCode, 0);
    EXPECT_NE(text.out.find("enabled    yes\n"), std::string::npos) << text;
    EXPECT_NE(text.out.find("macro      910 bytes, "), std::string::npos) << text;
}

// A controller with nothing stored tells no time: the line says so, as the JSON's null does.
TEST_F(DeviceTest, StatusOfAnEmptyControllerTellsNoTime) {
    Simulator("127.0.0.2");
    const ZarvoRun text = Zarvo({"status", "127.0.0.2"});
    EXPECT_EQ(text.exitCode, 0) << text;
    EXPECT_NE(text.out.find("macro      0 bytes, no time\n"), std::string::npos) << text;
    EXPECT_TRUE(Zarvo({"status", "127.0.0.2", "--json"}).Object()["macro_time"].is_null());
}

TEST_F(DeviceTest, StatusOfNoControllerIsExitCodeTwo) {
    Simulator("127.0.0.2");
    // Two ways to miss: nobody listens at the address, and the one simulator answers the scan with
    // another serial number. Both end in code 2, but with different messages.
    for (const std::string device : {"127.0.0.50", "ABCDEF"}) {
        const ZarvoRun status = Zarvo({"status", device, "--json"});
        EXPECT_EQ(status.exitCode, 2) << status;
        EXPECT_EQ(status.Object()["code"], 2) << status;
    }
    EXPECT_EQ(Zarvo({"status", "127.0.0.50", "--json"}).Object()["error"], "No Response from Device. Please try again");
    EXPECT_EQ(Zarvo({"status", "ABCDEF", "--json"}).Object()["error"],
              "no controller with the serial number ABCDEF answered the scan");
}

// Two controllers that answer with one serial number: the operand names
// neither, and nothing is sent to either of them.
TEST_F(DeviceTest, ASerialNumberTwoControllersAnswerWithIsAnErrorNamingBoth) {
    // Both simulators keep the default options and therefore share the serial number 1E240.
    SimServer& first = Simulator("127.0.0.2");
    SimServer& second = Simulator("127.0.0.3");
    const std::string image = WriteFile("macro.hnc", MacroBytes(900, 2));
    const std::string ambiguous = "more than one controller answered with the serial number 1E240: ";
    for (const std::vector<std::string>& command :
         {std::vector<std::string>{"status", "1E240"}, std::vector<std::string>{"download", image, "1E240"}}) {
        const ZarvoRun run = Zarvo(command);
        EXPECT_EQ(run.exitCode, 2) << run;
        // Whichever controller answers first is named first, so both orders are accepted.
        const bool listsBoth = run.err.find(ambiguous + "127.0.0.2, 127.0.0.3") != std::string::npos ||
                               run.err.find(ambiguous + "127.0.0.3, 127.0.0.2") != std::string::npos;
        EXPECT_TRUE(listsBoth) << run;
    }
    // The image was offered for download, so empty storage in both simulators shows that zarvo
    // gave up before writing to either.
    for (SimServer* simulator : {&first, &second})
        EXPECT_TRUE(simulator->Locked([](ControllerSimulator& controller) { return controller.Stored().words.empty(); }));
}

TEST_F(DeviceTest, StatusWatchRepeatsUntilItsTimeIsUp) {
    Simulator("127.0.0.2");
    const ZarvoRun watch = Zarvo({"status", "127.0.0.2", "--watch", "--for", "0.5", "--json"});
    ASSERT_EQ(watch.exitCode, 0) << watch;
    const std::vector<nlohmann::json> reports = watch.Objects();
    // Three reports in half a second show that it repeats; the exact number depends on the
    // machine, so only a lower bound is set.
    EXPECT_GE(reports.size(), 3u) << watch;
    for (const nlohmann::json& report : reports) EXPECT_EQ(report["device"], "127.0.0.2");
}

TEST_F(DeviceTest, RunStopAndAutorunSendOnlyWhatIsNeeded) {
    Simulator("127.0.0.2");
    StoreMacro("127.0.0.2");
    struct Step {
        std::vector<std::string> arguments;
        const char* flag;
        bool value;
        bool changed;
    };
    // The order matters, as each step starts from the state the one before it left. After the
    // download the macro is stopped and autorun is off, so the first run changes something and the
    // second, finding it running already, reports changed as false. The stop and autorun pairs
    // work the same way.
    const Step steps[] = {
        {{"run", "127.0.0.2"}, "running", true, true},         {{"run", "127.0.0.2"}, "running", true, false},
        {{"stop", "127.0.0.2"}, "running", false, true},       {{"stop", "127.0.0.2"}, "running", false, false},
        {{"autorun", "on", "127.0.0.2"}, "autorun", true, true}, {{"autorun", "on", "127.0.0.2"}, "autorun", true, false},
        {{"autorun", "off", "127.0.0.2"}, "autorun", false, true},
    };
    for (const Step& step : steps) {
        std::vector<std::string> arguments = step.arguments;
        arguments.push_back("--json");
        const ZarvoRun run = Zarvo(arguments);
        ASSERT_EQ(run.exitCode, 0) << run;
        // Whole objects are compared, so an extra or missing field fails as well.
        EXPECT_EQ(run.Object(), nlohmann::json({{"device", "127.0.0.2"}, {step.flag, step.value}, {"changed", step.changed}}));
        // Asks the controller again in a separate run, so the flag is confirmed by its state and
        // not just by the command's own report.
        const nlohmann::json status = Zarvo({"status", "127.0.0.2", "--json"}).Object();
        EXPECT_EQ(status[step.flag], step.value) << run;
    }
    // The steps left the macro stopped, so this starts it once more, now with the text output.
    const ZarvoRun text = Zarvo({"run", "127.0.0.2"});
    EXPECT_EQ(text.out, "127.0.0.2: running\n");
}

TEST_F(DeviceTest, RunWithoutAStoredMacroIsRefused) {
    Simulator("127.0.0.2");
    const ZarvoRun run = Zarvo({"run", "127.0.0.2", "--json"});
    // Code 3 tells a controller that answered but did not start from a silent one, which gives 2.
    EXPECT_EQ(run.exitCode, 3) << run;
    // Fields with nothing to tell are present as null, not left out; a reader of the JSON can rely
    // on the same keys.
    EXPECT_EQ(run.Object(), nlohmann::json({{"device", "127.0.0.2"},
                              {"error", "Error Starting Program."},
                              {"code", 3},
                              {"result_code", nullptr},
                              {"file", nullptr},
                              {"log", nullptr}}));
    // Without --json the error goes to standard error, led by the program and the device.
    const ZarvoRun text = Zarvo({"run", "127.0.0.2"});
    EXPECT_EQ(text.exitCode, 3);
    EXPECT_NE(text.err.find("zarvo: 127.0.0.2: error: Error Starting Program."), std::string::npos) << text;
}

// No simulator is started, so nothing answers at 127.0.0.9. monitor is given no --for and still
// has to end by itself when the first contact fails.
TEST_F(DeviceTest, ControlOfASilentControllerTimesOut) {
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"run", "127.0.0.9", "--json"}, {"stop", "127.0.0.9", "--json"},
          {"autorun", "on", "127.0.0.9", "--json"}, {"monitor", "127.0.0.9", "--json"}}) {
        const ZarvoRun run = Zarvo(arguments);
        EXPECT_EQ(run.exitCode, 2) << run;
        EXPECT_EQ(run.Object()["error"], "No Response from Device. Please try again");
    }
}

TEST_F(DeviceTest, MonitorPrintsTheMacrosMessagesAndValues) {
    RunningMacro("127.0.0.2");
    const ZarvoRun monitor = Zarvo({"monitor", "127.0.0.2", "--values", "--for", "2.3", "--json"});
    ASSERT_EQ(monitor.exitCode, 0) << monitor;
    // Messages and values arrive mixed in one stream and are told apart by their fields, so each
    // kind is counted on its own.
    int texts = 0;
    int values = 0;
    for (const nlohmann::json& object : monitor.Objects()) {
        EXPECT_EQ(object["device"], "127.0.0.2");
        // Asked for no time, the field is there and null.
        EXPECT_TRUE(object.contains("time") && object["time"].is_null()) << object;
        if (object.contains("text")) {
            EXPECT_EQ(object["text"].get<std::string>().rfind("Macro running ", 0), 0u) << object;
            ++texts;
        }
        if (object.contains("registers")) ++values;
    }
    // The counts are minimums because the timing varies from run to run; 2.3 seconds leave room
    // for a message and several changes of the register.
    EXPECT_GE(texts, 1) << monitor;
    // The simulated macro's first register counts up as it runs.
    EXPECT_GE(values, 3) << monitor;
}

TEST_F(DeviceTest, MonitorWithTimeGivesEveryJsonObjectItsTime) {
    RunningMacro("127.0.0.2");
    const ZarvoRun monitor = Zarvo({"monitor", "127.0.0.2", "--values", "--time", "--for", "1.3", "--json"});
    ASSERT_EQ(monitor.exitCode, 0) << monitor;
    const std::vector<nlohmann::json> objects = monitor.Objects();
    ASSERT_GE(objects.size(), 2u) << monitor;
    std::vector<std::string> times;
    for (const nlohmann::json& object : objects) {
        // Checked before the conversion to a string below, which would throw on a null.
        ASSERT_TRUE(object["time"].is_string()) << object;
        times.push_back(object["time"]);
        EXPECT_TRUE(std::regex_match(times.back(), std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)"))) << object;
    }
    // In UTC, the text sorts as the time does.
    EXPECT_TRUE(std::is_sorted(times.begin(), times.end())) << monitor;
    // is_sorted also accepts equal neighbours, so this comparison is what shows that the time
    // moves on and is not one stamp used for every object.
    EXPECT_LT(times.front(), times.back()) << monitor;
}

TEST_F(DeviceTest, MonitorValuesAsCsvInThePlotPagesColumns) {
    RunningMacro("127.0.0.2");
    const ZarvoRun csv = Zarvo({"monitor", "127.0.0.2", "--values", "--csv", "--for", "1.5"});
    ASSERT_EQ(csv.exitCode, 0) << csv;
    std::istringstream lines(csv.out);
    std::string line;
    std::getline(lines, line);
    // getline drops the newline that the header text includes, so it is put back for the
    // comparison.
    EXPECT_EQ(line + "\n", ValueCsvHeader());
    std::vector<long long> counts;
    while (std::getline(lines, line)) {
        // Seventeen commas make 18 columns: two leading ones, then 8 registers and 8 floats.
        EXPECT_EQ(std::count(line.begin(), line.end(), ','), 17) << line;
        // The third column is the first register, which the running macro counts up.
        const std::size_t first = line.find(',', line.find(',') + 1) + 1;
        // In "a,b,57,9" the second comma is at 3, so first is 4; the next comma is at 6, and the
        // two characters between give 57.
        counts.push_back(std::stoll(line.substr(first, line.find(',', first) - first)));
    }
    ASSERT_GE(counts.size(), 3u) << csv;
    EXPECT_TRUE(std::is_sorted(counts.begin(), counts.end())) << csv;
    // Sorted alone would also hold for a register that stands still; the first and last values
    // must differ.
    EXPECT_LT(counts.front(), counts.back()) << csv;
    // The macro's messages stay out of the CSV.
    EXPECT_NE(csv.err.find("Macro running"), std::string::npos) << csv;
}

TEST_F(DeviceTest, CtrlCEndsTheMonitorCleanly) {
    RunningMacro("127.0.0.2");
    // timeout sends SIGINT after 1.6 seconds, and --preserve-status passes on zarvo's own exit
    // code instead of timeout's 124. Run is used, not Zarvo, because the first word is another
    // program.
    const ZarvoRun monitor =
        Run({"/usr/bin/timeout", "--preserve-status", "-s", "INT", "1.6", ZarvoProgram(), "monitor", "127.0.0.2"});
    EXPECT_EQ(monitor.exitCode, 0) << monitor;
    EXPECT_NE(monitor.out.find("Macro running 1 s\n"), std::string::npos) << monitor;
}

// A monitor that ends while its controller is silent ends as that failure,
// one controller or several; the warning already said it, once.
TEST_F(DeviceTest, AMonitorEndedWhileTheControllerIsSilentFails) {
    // The rounds use different addresses, so the second does not depend on what the first left
    // behind.
    for (const std::vector<std::string>& devices :
         {std::vector<std::string>{"127.0.0.2"}, std::vector<std::string>{"127.0.0.3", "127.0.0.4"}}) {
        // A failure inside the loop then names the number of controllers of its round.
        SCOPED_TRACE(devices.size());
        std::vector<SimServer*> simulators;
        for (const std::string& device : devices) {
            simulators.push_back(&Simulator(device));
            StoreMacro(device);
            ASSERT_EQ(Zarvo({"run", device}).exitCode, 0);
        }
        std::vector<std::string> arguments = {"monitor"};
        arguments.insert(arguments.end(), devices.begin(), devices.end());
        // Runs in the background because the test has to stop a simulator while the monitor is at
        // work.
        const pid_t pid = StartZarvo(arguments, "monitor");
        // Messages must have come through first; otherwise the silence would test a failed start
        // and not a lost controller.
        ASSERT_TRUE(WaitForText("monitor.out", "Macro running", static_cast<int>(devices.size())));
        // Only the first controller goes silent. In the second round the other one keeps
        // answering, and the monitor must fail all the same.
        simulators.front()->Stop();
        // The result is kept and asserted later, so that the monitor is ended and waited for even
        // when no warning came.
        const bool warned = WaitForText("monitor.err", "the controller has stopped answering");
        const int exitCode = EndProcess(pid, SIGINT);
        // Read after the process has ended, so the file holds everything it wrote, including
        // anything printed on the way out.
        const std::string errors = ReadFile(folder.Path() / "monitor.err");
        ASSERT_TRUE(warned) << errors;
        // The same SIGINT gives 0 while the controllers answer; the silence makes it 2.
        EXPECT_EQ(exitCode, 2) << errors;
        // The first and the last occurrence are at the same place only if the text appears once.
        EXPECT_EQ(errors.find("stopped answering"), errors.rfind("stopped answering")) << errors;
    }
}

}  // namespace
