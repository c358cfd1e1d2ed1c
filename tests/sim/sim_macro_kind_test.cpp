// What a stored macro runs as: its own machine code when it was downloaded
// as a C macro and carries the signature, the pattern otherwise or when the
// pattern is asked for. Hand-assembled, so that it runs wherever the
// simulator does, without the toolchain.
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>

#include "controller_simulator.h"
#include "link/protocol.h"
#include "support/case_names.h"
#include "support/machine_code_macro.h"
#include "support/peer_socket.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// A simulated controller with the macro stored, keeping the texts it sends.
class TextRecordingController {
public:
    TextRecordingController(const SimOptions& options, std::uint32_t kind, bool signature) : simulator(options) {
        // The sink captures this, so the object must stay where it was built; the mutex member
        // already rules out copying and moving.
        simulator.SetTextSink([this](const Datagram& message) {
            std::lock_guard<std::mutex> lock(mutex_);
            // The text starts at byte 10 of the message, after the fields that precede it.
            texts_.emplace_back(message.begin() + 10, message.end());
        });
        StoredMacro macro;
        macro.words = MachineCodeImage(kSleepThenReturn42, signature);
        macro.kind = kind;
        simulator.Store(macro);
    }
    std::vector<std::string> Texts() {
        // The copy is made under the lock, so the caller can compare it while the sink goes on
        // adding texts.
        std::lock_guard<std::mutex> lock(mutex_);
        return texts_;
    }

private:
    std::mutex mutex_;
    std::vector<std::string> texts_;

public:
    ControllerSimulator simulator;  // last: its macro ends before the texts go
};

struct KindCase {
    const char* name;
    std::uint32_t kind;
    bool signature;
    bool patternOption;
    bool runsItsCode;
};

// GoogleTest finds this overload by the argument's namespace and prints the case name instead of
// the raw bytes of the struct.
void PrintTo(const KindCase& value, std::ostream* out) { *out << value.name; }

class StoredMacroKind : public testing::TestWithParam<KindCase> {};

TEST_P(StoredMacroKind, DecidesWhatRuns) {
    const KindCase& c = GetParam();
    SimOptions options;
    options.pattern = c.patternOption;
    TextRecordingController controller(options, c.kind, c.signature);
    ControllerSimulator& simulator = controller.simulator;

    // Taken before the request, so the time measured below includes the macro's whole sleep.
    const Clock::time_point start = Clock::now();
    simulator.Handle(Message(StartMacro));
    EXPECT_TRUE(simulator.Running());
    if (!c.runsItsCode) {
        // The pattern runs on the time passed to Advance, not on the clock: 1000 ms give one text
        // and bring register 0 to 10, in tenths of a second.
        const std::vector<Datagram> pattern = simulator.Advance(1000);
        ASSERT_EQ(pattern.size(), 1u);
        EXPECT_EQ(std::string(pattern[0].begin() + 10, pattern[0].end()), "Macro running 1 s\n");
        EXPECT_EQ(simulator.Debug().registers[0], 10);
        // Pattern texts come back from Advance, so the sink must have received none.
        EXPECT_TRUE(controller.Texts().empty());
        return;
    }
    while (simulator.Running() && Clock::now() - start < 5s) std::this_thread::sleep_for(5ms);
    EXPECT_FALSE(simulator.Running());
    EXPECT_GE(Clock::now() - start, 300ms) << "the firmware's sleep";
    EXPECT_TRUE(simulator.Advance(1000).empty()) << "no pattern beside the code";
    // Nothing waits for the text here, so it must have reached the sink by the time Running turns
    // false.
    EXPECT_EQ(controller.Texts(), std::vector<std::string>{"Macro ended: main returned 42\n"});
}

// The first case meets all three conditions for running the code. The other three each change one
// of them: the option, the kind or the signature.
INSTANTIATE_TEST_SUITE_P(Cases, StoredMacroKind,
                         testing::Values(KindCase{"SignedCMacroRunsItsCode", CMacroKind, true, false, true},
                                         KindCase{"PatternOptionRunsThePattern", CMacroKind, true, true, false},
                                         KindCase{"BasicMacroRunsThePattern", BasicMacroKind, true, false, false},
                                         KindCase{"UnsignedImageRunsThePattern", CMacroKind, false, false, false}),
                         NamedByField());

TEST(StoredMacroKind, WindowsOutsideKseg0AndKseg1AreRefusedWithAText) {
    SimOptions options;
    // This is the default origin 0x9D014000 without its top bit. On MIPS, kseg0 and kseg1 together
    // span 0x80000000 to 0xBFFFFFFF, so the window lies below both.
    options.memSpecs.programOrigin = 0x1D014000;
    TextRecordingController controller(options, CMacroKind, true);
    ControllerSimulator& simulator = controller.simulator;
    simulator.Handle(Message(StartMacro));
    // Waits at most about one second, 200 times 5 ms, for the refused start to end.
    for (int k = 0; k < 200 && simulator.Running(); ++k) std::this_thread::sleep_for(5ms);
    EXPECT_FALSE(simulator.Running());
    EXPECT_EQ(controller.Texts(), std::vector<std::string>{
                         "Macro not started: the program window 0x1D014000 + 0x00006000 does not lie in kseg0 or kseg1\n"});
}

}  // namespace
