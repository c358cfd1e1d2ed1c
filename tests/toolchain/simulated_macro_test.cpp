// C macros built by the kit, run by the simulated controller on its emulated
// processor: what it reports is the macro's own doing, in real time, and a
// macro that returns, ignores a stop or faults is told apart.
#include <cmath>
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <optional>
#include <thread>

#include "controller_simulator.h"
#include "link/byte_order.h"
#include "link/protocol.h"
#include "link/status_message.h"
#include "support/case_names.h"
#include "support/file_contents.h"
#include "support/peer_socket.h"
#include "support/temporary_folder.h"
#include "toolchain_sandbox.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// The windows the simulator reports by default.
const MemoryWindows kWindows{0x9D014000, 0x6000, 0xA0010000, 0x2000};

// The words the controller stores for the macro built from the source, laid
// out as the loader lays out an image without a source block; empty, with
// the test failed, when it does not build.
std::vector<std::uint16_t> BuiltMacro(const std::string& name, const std::string& source) {
    ToolchainSandbox sandbox;
    EXPECT_EQ(sandbox.InstallShared().exitCode, 0);
    sandbox.WriteProcessorDefinitions(kWindows);
    sandbox.WriteMacro(name, source);
    const BuildOutcome outcome = sandbox.Build(name);
    EXPECT_EQ(outcome.exitCode, 0) << outcome.log;
    if (outcome.exitCode != 0) return {};
    std::string image = ReadFileContents(sandbox.ObjectFile(name, "hnc"));
    image += '\xFF';
    if (image.size() % 2 != 0) image += '\0';
    image += "M@Cr0EnD";
    std::vector<std::uint16_t> words(image.size() / 2);
    for (std::size_t k = 0; k < words.size(); ++k)
        words[k] = GetU16(reinterpret_cast<const std::uint8_t*>(&image[2 * k]));
    return words;
}

std::string Example(const std::string& name) {
    return ReadFileContents(ToolchainSandbox::KitFolder() / "examples" / (name + ".c"));
}

struct Status {
    bool running = false;
    std::array<std::int32_t, 8> registers{};
    std::array<float, 8> floats{};
};

struct TimedText {
    Clock::duration after;  // since the macro was started
    std::string text;
};

// A simulated controller holding one C macro; the texts it sends are kept
// with the time they came.
class SimulatedController {
public:
    explicit SimulatedController(const std::vector<std::uint16_t>& words, SimOptions options = {},
                                 bool autorun = false)
        : simulator_(std::move(options)) {
        simulator_.SetTextSink([this](const Datagram& message) {
            std::lock_guard<std::mutex> lock(mutex_);
            texts_.push_back({Clock::now() - started_, std::string(message.begin() + 10, message.end())});
        });
        if (words.empty()) return;
        StoredMacro macro;
        macro.words = words;
        macro.kind = CMacroKind;
        macro.autorun = autorun;
        simulator_.Store(macro);
    }

    void Start() {
        started_ = Clock::now();
        Ask(StartMacro);
    }
    void PowerUp() {
        started_ = Clock::now();
        simulator_.PowerUp();
    }
    void Stop() { Ask(StopMacro); }
    Clock::duration SinceStart() const { return Clock::now() - started_; }

    Status Poll() {
        const Datagram reply = Ask(StatusQuery);
        Status status;
        const std::optional<StatusReport> report = DecodeStatusReply(reply.data(), reply.size());
        if (!report) return status;
        status.running = report->running;
        for (std::size_t k = 0; k < 8; ++k) {
            status.registers[k] = report->debugRegisters[k];
            status.floats[k] = report->debugFloats[k];
        }
        return status;
    }

    // Polls until the macro has ended or the limit has passed since its
    // start; when it ended, measured from its start.
    std::optional<Clock::duration> EndWithin(Clock::duration limit) {
        while (SinceStart() < limit) {
            if (!Poll().running) return SinceStart();
            std::this_thread::sleep_for(10ms);
        }
        return std::nullopt;
    }

    std::vector<TimedText> Texts() {
        std::lock_guard<std::mutex> lock(mutex_);
        return texts_;
    }
    std::string AllTexts() {
        std::string all;
        for (const TimedText& text : Texts()) all += text.text;
        return all;
    }

private:
    Datagram Ask(std::uint32_t msgType) {
        const std::vector<Datagram> replies = simulator_.Handle(Message(msgType));
        return replies.empty() ? Datagram{} : replies.front();
    }

    Clock::time_point started_ = Clock::now();
    std::mutex mutex_;
    std::vector<TimedText> texts_;
    ControllerSimulator simulator_;  // last: its macro ends before the texts' store goes
};

double Seconds(Clock::duration duration) { return std::chrono::duration<double>(duration).count(); }

TEST(SimulatedMacro, CounterCountsSecondsInRealTimeAndSaysTenSecondsAtTen) {
    SimulatedController controller(BuiltMacro("counter", Example("counter")));
    controller.Start();
    int lastCount = 0;
    while (controller.SinceStart() < 15s) {
        const Clock::duration since = controller.SinceStart();
        const Status status = controller.Poll();
        ASSERT_TRUE(status.running);
        // Within one count of the whole seconds gone by: a count that is due
        // may still wait for its sleep to be scheduled.
        EXPECT_NEAR(status.registers[0], std::floor(Seconds(since)), 1.0) << "at " << Seconds(since) << " s";
        EXPECT_FLOAT_EQ(status.floats[0], static_cast<float>(status.registers[0]) / 60.0f);
        lastCount = status.registers[0];
        std::this_thread::sleep_for(100ms);
    }
    EXPECT_GE(lastCount, 14);

    const std::vector<TimedText> texts = controller.Texts();
    ASSERT_EQ(texts.size(), 1u) << controller.AllTexts();
    EXPECT_EQ(texts[0].text, "ten seconds\n");
    EXPECT_NEAR(Seconds(texts[0].after), 10.0, 0.5);

    // Its sleep ends at the stop request, and main returns the count.
    controller.Stop();
    const Clock::duration stopped = controller.SinceStart();
    const std::optional<Clock::duration> end = controller.EndWithin(stopped + 1s);
    ASSERT_TRUE(end) << "still running a second after the stop request";
    const int count = controller.Poll().registers[0];
    EXPECT_EQ(controller.Texts().back().text, "Macro ended: main returned " + std::to_string(count) + "\n");
}

TEST(SimulatedMacro, RampClimbsToItsTopInFortyStepsAndHoldsThere) {
    SimulatedController controller(BuiltMacro("ramp", Example("ramp")));
    controller.Start();
    int lastStep = 0;
    while (controller.SinceStart() < 3s) {
        const Status status = controller.Poll();
        ASSERT_TRUE(status.running);
        EXPECT_GE(status.registers[1], lastStep) << "the steps only climb";
        EXPECT_FLOAT_EQ(status.floats[0], 2.5f * static_cast<float>(status.registers[1]));
        lastStep = status.registers[1];
        std::this_thread::sleep_for(20ms);
    }
    EXPECT_EQ(lastStep, 40);
    EXPECT_FLOAT_EQ(controller.Poll().floats[0], 100.0f);
    const std::vector<TimedText> texts = controller.Texts();
    ASSERT_EQ(texts.size(), 1u) << controller.AllTexts();
    EXPECT_EQ(texts[0].text, "ramp at top\n");
    EXPECT_NEAR(Seconds(texts[0].after), 2.0, 0.3) << "forty steps of 50 ms";

    controller.Stop();
    EXPECT_TRUE(controller.EndWithin(controller.SinceStart() + 1s));
    EXPECT_EQ(controller.Texts().back().text, "Macro ended: main returned 0\n");
}

// How a macro ends: its source, when the controller asks it to stop (never
// when zero), the window in which it must have ended, and what the
// controller's last text says (all of it, or for a fault its end).
struct EndCase {
    const char* name;
    const char* body;  // the code of main
    Clock::duration stopAfter;
    Clock::duration earliest;
    Clock::duration latest;
    const char* text;
};

void PrintTo(const EndCase& value, std::ostream* out) { *out << value.name; }

constexpr auto kGrace = 500ms;

class EndOfAMacro : public testing::TestWithParam<EndCase> {};

TEST_P(EndOfAMacro, IsReportedAndTheControllerGoesOn) {
    const EndCase& c = GetParam();
    SimOptions options;
    options.stopGraceMilliseconds = static_cast<std::uint32_t>(kGrace.count());
    SimulatedController controller(
        BuiltMacro(c.name, std::string("#include \"zarvo_macro.h\"\nint main(void)\n{\n") + c.body + "\n}\n"),
        options);
    controller.Start();
    if (c.stopAfter != Clock::duration::zero()) {
        std::this_thread::sleep_for(c.stopAfter);
        EXPECT_TRUE(controller.Poll().running) << "ended before the stop request";
        controller.Stop();
    }
    const std::optional<Clock::duration> end = controller.EndWithin(c.latest);
    ASSERT_TRUE(end) << "still running after " << Seconds(c.latest) << " s";
    EXPECT_GE(*end, c.earliest);

    const std::vector<TimedText> texts = controller.Texts();
    ASSERT_EQ(texts.size(), 1u) << controller.AllTexts();
    const std::string& text = texts[0].text;
    if (std::strncmp(c.text, "Macro fault", 11) == 0) {
        // The instruction that faulted lies in the program window.
        unsigned instruction = 0;
        ASSERT_EQ(std::sscanf(text.c_str(), "Macro fault at 0x%8X: ", &instruction), 1) << text;
        EXPECT_GE(instruction, kWindows.programOrigin) << text;
        EXPECT_LT(instruction, kWindows.programOrigin + kWindows.programLength) << text;
        EXPECT_EQ(text.substr(text.find(": ")), std::string(c.text).substr(11)) << text;
    } else {
        EXPECT_EQ(text, c.text);
    }

    // The controller still answers, and the macro starts again.
    controller.Start();
    if (c.stopAfter != Clock::duration::zero()) controller.Stop();
    EXPECT_TRUE(controller.EndWithin(c.latest));
    EXPECT_EQ(controller.Texts().size(), 2u) << controller.AllTexts();
}

const Clock::duration kNever = Clock::duration::zero();

INSTANTIATE_TEST_SUITE_P(
    Cases, EndOfAMacro,
    testing::Values(
        EndCase{"ReturnsAtOnce", "return 42;", kNever, 0ms, 1s, "Macro ended: main returned 42\n"},
        EndCase{"ReturnsWhenAskedToStop", "while (!ZarvoStopRequested())\n ZarvoSleep(10000);\nreturn -3;", 300ms,
                300ms, 800ms, "Macro ended: main returned -3\n"},
        EndCase{"LoopsWithoutLookingAtTheStopRequest", "volatile int turns = 0;\nfor (;;)\n ++turns;", 200ms,
                200ms + kGrace, 200ms + kGrace + 1s, "Macro ended: it had not stopped 500 ms after the stop request\n"},
        EndCase{"SleepsOnAfterTheStopRequest", "for (;;)\n ZarvoSleep(100);", 200ms, 200ms + kGrace,
                200ms + kGrace + 1s, "Macro ended: it had not stopped 500 ms after the stop request\n"},
        EndCase{"WritesOutsideItsWindows", "*(volatile int *)0xA0020000 = 1;\nreturn 0;", kNever, 0ms, 1s,
                "Macro fault: write to 0xA0020000 outside its memory\n"},
        EndCase{"ReadsAddressZero", "return *(volatile int *)0;", kNever, 0ms, 1s,
                "Macro fault: read of 0x00000000 outside its memory\n"},
        EndCase{"WritesItsProgramMemory", "*(volatile int *)0x9D014000 = 1;\nreturn 0;", kNever, 0ms, 1s,
                "Macro fault: write to 0x9D014000 in its program memory\n"},
        EndCase{"DividesByZero", "static volatile int zero = 0;\nreturn 10 / zero;", kNever, 0ms, 1s,
                "Macro fault: integer divide by zero\n"},
        EndCase{"ReadsAnUnalignedWord", "static int words[2];\nint *volatile at = (int *)((char *)words + 1);\nreturn *at;",
                kNever, 0ms, 1s, "Macro fault: unaligned read of 0xA0010001\n"},
        EndCase{"RunsAnInvalidInstruction", "__asm__ volatile(\".word 0xFC000000\");\nreturn 0;", kNever, 0ms, 1s,
                "Macro fault: invalid instruction 0xFC000000\n"},
        EndCase{"JumpsIntoItsDataMemory", "((void (*)(void))0xA0010000)();\nreturn 0;", kNever, 0ms, 1s,
                "Macro fault: jump to 0xA0010000 in its data memory\n"},
        EndCase{"SendsATextFromOutsideItsMemory", "ZarvoSendText((const char *)0xA0030000);\nreturn 0;", kNever,
                0ms, 1s, "Macro fault: read of 0xA0030000 outside its memory\n"}),
    NamedByField());

TEST(SimulatedMacro, AMacroWithAutorunOnStartsWhenTheControllerPowersUp) {
    const std::vector<std::uint16_t> counter = BuiltMacro("counter", Example("counter"));
    TemporaryFolder folder("zarvo-autorun");
    SimOptions options;
    options.flashPath = (folder.Path() / "flash.bin").string();
    { SimulatedController first(counter, options, true); }

    // A controller that starts from the same flash runs the macro by itself.
    SimulatedController controller({}, options);
    controller.PowerUp();
    EXPECT_TRUE(controller.Poll().running);
    std::this_thread::sleep_for(1500ms);
    const Status status = controller.Poll();
    EXPECT_TRUE(status.running);
    EXPECT_EQ(status.registers[0], 1) << "the counter's own first second";
}

}  // namespace
