// zarvo test as CI runs it: a real zarvo that starts its own zarvo-sim on
// loopback, builds the macro (or takes an image), downloads and runs it, and
// judges what it sees; every verdict by its exit code and its JSON, and the
// simulator ended afterwards whatever the verdict (also on SIGTERM). An image
// without a C macro's signature runs the simulator's fixed pattern: register
// 0 counts tenths of seconds, float 0 is a sine of ten seconds, and every
// second the text "Macro running N s".
#include "cli_fixture.h"

#include <signal.h>

#include <chrono>
#include <fstream>
#include <regex>
#include <thread>

namespace {

namespace fs = std::filesystem;

const char* const BrokenMacro = "int main(void) { return undeclared_value; }\n";
// Says hello, shows 42 and returns at once.
const char* const OnceMacro =
    "#include \"zarvo_macro.h\"\n"
    "int main(void) { ZarvoSetDebugRegister(1, 42); ZarvoSendText(\"hello\\n\"); return 7; }\n";
// Writes outside its memory after a text.
const char* const FaultingMacro =
    "#include \"zarvo_macro.h\"\n"
    "int main(void) { volatile int *p = (int *)0x10; ZarvoSendText(\"before\\n\"); *p = 1; return 0; }\n";

struct TestCase {
    const char* name;
    std::vector<std::string> arguments;
    int exitCode;
    const char* verdict;    // nullptr: the run ends before any verdict
    std::vector<bool> met;  // each expectation in the verdict's list, in order
    const char* firstText;  // the first text line the macro sends; nullptr: none comes
    double firstSeconds;    // about when it comes
    const char* error;      // part of the failure's message; nullptr for a pass
};

class TestCommandTest : public CliTest {
protected:
    void SetUp() override {
        InstallToolchain();
        const fs::path examples = fs::path(ZARVO_SOURCE_DIR) / "tools" / "pic32-toolchain" / "examples";
        WriteFile("counter.c", ReadFile(examples / "counter.c"));
        WriteFile("broken.c", BrokenMacro);
        WriteFile("once.c", OnceMacro);
        WriteFile("faulting.c", FaultingMacro);
        WriteFile("pattern.hnc", MacroBytes(3000, 7));
    }

    // The process id of the simulator the run says it started; 0 when it said none.
    static pid_t SimulatorOf(const std::string& errors) {
        std::smatch match;
        static const std::regex started("zarvo-sim started on 127\\.[0-9.]+ \\(process ([0-9]+)\\)");
        return std::regex_search(errors, match, started) ? static_cast<pid_t>(std::stol(match[1])) : 0;
    }

    // Whether the process still runs: one that has ended but waits to be
    // collected (by whoever took the orphan in) runs no more.
    static bool Running(pid_t pid) {
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string line;
        if (!std::getline(stat, line)) return false;
        const std::size_t nameEnd = line.rfind(')');
        return nameEnd == std::string::npos || line.compare(nameEnd, 3, ") Z") != 0;
    }

    // The simulator must have ended with the run (within a few seconds, when
    // zarvo was killed and it ends by itself); one left over is ended here, by its id.
    static void ExpectEnded(pid_t simulator) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (Running(simulator) && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        const bool running = Running(simulator);
        EXPECT_FALSE(running) << "zarvo-sim " << simulator << " outlived zarvo";
        if (running) kill(simulator, SIGTERM);
    }

    static std::vector<nlohmann::json> Texts(const std::vector<nlohmann::json>& objects) {
        std::vector<nlohmann::json> texts;
        for (const nlohmann::json& object : objects)
            if (object.contains("text") && !object.contains("expectations")) texts.push_back(object);
        return texts;
    }

    // Runs each case with --json: its exit code, its verdict and the
    // expectations met, the text lines with their times, and the simulator ended.
    void ExpectVerdicts(const std::vector<TestCase>& cases) const {
        for (const TestCase& each : cases) {
            SCOPED_TRACE(each.name);
            std::vector<std::string> arguments = {"test"};
            arguments.insert(arguments.end(), each.arguments.begin(), each.arguments.end());
            arguments.push_back("--json");
            const ZarvoRun run = Zarvo(arguments);
            EXPECT_EQ(run.exitCode, each.exitCode) << run;
            const pid_t simulator = SimulatorOf(run.err);
            ASSERT_GT(simulator, 0) << run;
            ExpectEnded(simulator);

            // Its notes too name their controller, null where they are about none.
            for (const nlohmann::json& message : run.Messages())
                for (const char* field : {"level", "message", "device"}) EXPECT_TRUE(message.contains(field)) << message;
            const std::vector<nlohmann::json> objects = run.Objects();
            ASSERT_FALSE(objects.empty()) << run;
            const nlohmann::json& last = objects.back();
            if (each.error) {
                EXPECT_EQ(last["code"], each.exitCode) << run;
                EXPECT_NE(last["error"].get<std::string>().find(each.error), std::string::npos) << run;
            }
            const std::vector<nlohmann::json> texts = Texts(objects);
            if (!each.verdict) {
                EXPECT_NE(last["log"].get<std::string>().find("undeclared_value"), std::string::npos) << run;
                EXPECT_TRUE(texts.empty()) << run;
                continue;
            }
            EXPECT_EQ(last["verdict"], each.verdict) << run;
            ASSERT_EQ(last["expectations"].size(), each.met.size()) << run;
            for (std::size_t i = 0; i < each.met.size(); ++i) {
                const nlohmann::json& expectation = last["expectations"][i];
                EXPECT_EQ(expectation["met"], each.met[i]) << i;
                // A text, expected or not, says when it came: null while it has not.
                const bool aText = expectation["expect"] == "text" || expectation["expect"] == "fail text";
                const bool came = (expectation["expect"] == "text") == each.met[i];
                if (aText) {
                    EXPECT_EQ(expectation.contains("seconds") && expectation["seconds"].is_number(), came) << expectation;
                }
            }
            EXPECT_EQ(last["registers"].size(), 8u);
            EXPECT_EQ(last["floats"].size(), 8u);
            // Each text line with the time it came, in order.
            if (each.firstText) {
                ASSERT_FALSE(texts.empty()) << run;
                EXPECT_EQ(texts[0]["text"], each.firstText);
                EXPECT_NEAR(texts[0]["seconds"].get<double>(), each.firstSeconds, 0.5);
            }
            for (std::size_t i = 1; i < texts.size(); ++i)
                EXPECT_GE(texts[i]["seconds"].get<double>(), texts[i - 1]["seconds"].get<double>());
        }
        // The simulator's memory windows serve its own builds only: none are kept as a controller's.
        EXPECT_FALSE(fs::exists(data / "MemSpecs"));
    }
};

TEST_F(TestCommandTest, EachVerdictHasItsExitCodeAndTheSimulatorEnds) {
    const char* const first = "Macro running 1 s";
    ExpectVerdicts({
        {"every expectation met",
         {"pattern.hnc", "--expect-text", "Macro running 1 s", "--expect-text", "Macro running 2 s",
          "--expect-register", "0=20\u00b13", "--expect-float", "0=0.95+-0.1", "--fail-text", "error"},
         0, "passed", {true, true, true, true, true}, first, 1, nullptr},
        {"a register other than expected",
         {"pattern.hnc", "--expect-text", "Macro running 1 s", "--expect-register", "0=500", "--expect-register",
          "1=0"},
         7, "unmet", {true, false, true}, first, 1, "register 0=500 is "},
        {"a fail text",
         {"pattern.hnc", "--fail-text", "running 2", "--expect-text", "never sent", "--timeout", "20"},
         7, "unmet", {false, false}, first, 1, "fail text \"running 2\" came"},
        {"expected texts in the wrong order time out",
         {"pattern.hnc", "--expect-text", "Macro running 2 s", "--expect-text", "Macro running 1 s", "--timeout", "3"},
         8, "timed out", {true, false}, first, 1, "text \"Macro running 1 s\" did not come (time up after 3"},
        {"a broken build", {"broken.c", "--expect-text", "Macro running 1 s"}, 5, nullptr, {}, nullptr, 0, "BUILD FAILED"},
    });
}

// The simulator runs a C macro's own code: the example counter counts
// seconds in register 0 and minutes in float 0, and says "ten seconds" at ten.
TEST_F(TestCommandTest, RealMacrosGetTheirVerdicts) {
    ExpectVerdicts({
        {"the counter as expected",
         {"counter.c", "--expect-text", "ten seconds", "--expect-register", "0=10", "--expect-float",
          "0=0.1667+-0.001", "--fail-text", "twenty", "--timeout", "20"},
         0, "passed", {true, true, true, true}, "ten seconds", 10, nullptr},
        {"a macro that stops before the text comes",
         {"once.c", "--expect-text", "hello", "--expect-text", "goodbye", "--expect-register", "1=42"},
         7, "unmet", {true, false, true}, "hello", 0, "text \"goodbye\" did not come (the macro ran"},
        {"a fail text of the counter", {"counter.c", "--fail-text", "ten seconds", "--timeout", "20"},
         7, "unmet", {false}, "ten seconds", 10, "fail text \"ten seconds\" came"},
        {"the counter's second milestone does not come in time",
         {"counter.c", "--expect-text", "twenty seconds", "--timeout", "3", "--expect-register", "0=3+-1"},
         8, "timed out", {false, true}, nullptr, 0, "text \"twenty seconds\" did not come"},
        {"a macro fault fails it", {"faulting.c", "--timeout", "10"}, 7, "unmet", {}, "before", 0, "the macro faulted"},
    });
}

TEST_F(TestCommandTest, AMetRunReportsTheTextsTimesAndFinalValues) {
    const ZarvoRun run = Zarvo({"test", "pattern.hnc", "--expect-text", "Macro running 2 s", "--expect-register",
                                "0=20+-2", "--json"});
    ASSERT_EQ(run.exitCode, 0) << run;
    const nlohmann::json verdict = run.Objects().back();
    EXPECT_EQ(verdict["file"], (work / "pattern.hnc").string());
    EXPECT_EQ(verdict["running"], true);
    // The run ends when the last expected text has come.
    EXPECT_NEAR(verdict["seconds"].get<double>(), 2.0, 0.5);
    const nlohmann::json text = verdict["expectations"][0];
    EXPECT_EQ(text["expect"], "text");
    EXPECT_NEAR(text["seconds"].get<double>(), 2.0, 0.5);
    const nlohmann::json registerZero = verdict["expectations"][1];
    EXPECT_EQ(registerZero["expect"], "register");
    EXPECT_EQ(registerZero["value"], 20);
    EXPECT_EQ(registerZero["tolerance"], 2);
    EXPECT_EQ(registerZero["actual"], verdict["registers"][0]);
}

TEST_F(TestCommandTest, AnImageRunsWithoutABuildAtTheWindowsOfDeviceOrLike) {
    // A controller with memory windows of its own, met once by its serial number.
    SimOptions options;
    options.serialNumber = 0xC0FFEE;
    options.memSpecs.programOrigin = 0x9D020000;
    options.memSpecs.dataOrigin = 0xA0004000;
    Simulator("127.0.0.2", options);
    const ZarvoRun build = Zarvo({"build", "counter.c", "C0FFEE"});
    ASSERT_EQ(build.exitCode, 0) << build;

    for (const std::vector<std::string>& windowsOf : {std::vector<std::string>{"127.0.0.2"}, {"--like", "C0FFEE"}}) {
        SCOPED_TRACE(windowsOf.front());
        std::vector<std::string> arguments = {"test", "counter.hnc", "--timeout", "1", "--json"};
        arguments.insert(arguments.end(), windowsOf.begin(), windowsOf.end());
        const ZarvoRun run = Zarvo(arguments);
        EXPECT_EQ(run.exitCode, 0) << run;
        // Still running after a second: the simulator runs the image at the windows it was built for.
        EXPECT_EQ(run.Objects().back()["running"], true) << run;
        EXPECT_NE(run.err.find("memory windows: program 9D020000 length 6000, data A0004000 length 2000"),
                  std::string::npos)
            << run;
        EXPECT_EQ(run.err.find("BUILD"), std::string::npos) << "an image is not built: " << run;
    }
}

TEST_F(TestCommandTest, AnInterruptionEndsTheRunAndItsSimulator) {
    struct Interruption {
        const char* name;
        int signal;
        bool wholeGroup;  // as Ctrl-C at a terminal, which reaches the simulator too
        int exitCode;
    };
    for (const Interruption& each : {Interruption{"SIGTERM to zarvo", SIGTERM, false, 130},
                                     Interruption{"Ctrl-C", SIGINT, true, 130},
                                     // No chance to end it: the simulator ends by itself.
                                     Interruption{"SIGKILL to zarvo", SIGKILL, false, 128 + SIGKILL}}) {
        SCOPED_TRACE(each.name);
        const pid_t zarvo = StartZarvo({"test", "pattern.hnc", "--expect-text", "never sent", "--timeout", "600"},
                                       "test", each.wholeGroup);
        ASSERT_GT(zarvo, 0);
        ASSERT_TRUE(WaitForText("test.out", "Macro running 1 s")) << ReadFile(folder.Path() / "test.err");
        EXPECT_EQ(EndProcess(zarvo, each.signal, each.wholeGroup), each.exitCode);
        const std::string errors = ReadFile(folder.Path() / "test.err");
        const pid_t simulator = SimulatorOf(errors);
        ASSERT_GT(simulator, 0) << errors;
        ExpectEnded(simulator);
        if (each.exitCode == 130) {
            EXPECT_NE(errors.find("error: interrupted"), std::string::npos) << errors;
        }
    }
}

TEST_F(TestCommandTest, WithoutASimulatorBesideItTheRunSaysSo) {
    const fs::path alone = folder.Path() / "alone";
    fs::create_directories(alone);
    fs::copy_file(ZarvoProgram(), alone / "zarvo");
    const ZarvoRun run = Run({(alone / "zarvo").string(), "test", "counter.c", "--json"});
    EXPECT_EQ(run.exitCode, 2) << run;
    const nlohmann::json failure = run.Object();
    EXPECT_NE(failure["error"].get<std::string>().find("the simulator did not start: " + (alone / "zarvo-sim").string()),
              std::string::npos)
        << run;
}

TEST_F(TestCommandTest, WrongUseFailsBeforeAnySimulatorStarts) {
    const std::vector<std::vector<std::string>> uses = {
        {"test"},
        {"test", "counter.c", "--expect-register", "8=1"},
        {"test", "counter.c", "--expect-register", "0=1.5"},
        {"test", "counter.c", "--expect-float", "0=x"},
        {"test", "counter.c", "--expect-text", ""},
        {"test", "counter.c", "--timeout", "-1"},
        {"test", "counter.c", "127.0.0.2", "--like", "1E240"},
        {"test", "counter.c", "--like", "ABC"},
    };
    for (const std::vector<std::string>& use : uses) {
        const ZarvoRun run = Zarvo(use);
        EXPECT_EQ(run.exitCode, 1) << run;
        EXPECT_EQ(SimulatorOf(run.err), 0) << run;
    }
    const ZarvoRun missing = Zarvo({"test", "missing.c"});
    EXPECT_EQ(missing.exitCode, 6) << missing;
}

}  // namespace
