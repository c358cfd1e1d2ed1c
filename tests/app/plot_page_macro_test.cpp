// The Plot page while the simulated controller runs a C macro's own code,
// started with the window's Run button: the page records the register the
// macro counts up in threes, a step every tenth of a second.
#include <memory>

#include <gtest/gtest.h>

#include "app/main_frame.h"
#include "app/plot_page.h"
#include "link/protocol.h"
#include "sim_server.h"
#include "support/gui_main_frame_fixture.h"
#include "support/gui_testing.h"
#include "support/machine_code_macro.h"
#include "support/started_simulator.h"

namespace {

constexpr int PlotPageIndex = 2;

class PlotPageMacroTest : public MainFrameFixture {
protected:
    void TearDown() override {
        MainFrameFixture::TearDown();
        simulator.reset();
    }

    std::unique_ptr<SimServer> simulator;
};

TEST_F(PlotPageMacroTest, RecordsTheRegisterTheMacroCountsUp) {
    simulator = StartSimulator("127.0.0.1");
    simulator->Locked([](ControllerSimulator& controller) {
        StoredMacro macro;
        macro.words = MachineCodeImage(kCountInThreesEveryTenthOfASecond);
        macro.kind = CMacroKind;
        controller.Store(macro);
    });
    ConnectTo("127.0.0.1");

    wxCommandEvent run(wxEVT_BUTTON, frame->runButton->GetId());
    frame->runButton->Command(run);
    frame->notebook->SetSelection(PlotPageIndex);
    PlotPage* page = frame->plotPage;
    ASSERT_TRUE(PumpUntil([&] {
        const auto& samples = page->history.Samples();
        return !samples.empty() && samples.back().registers[0] >= 45;
    }));

    // Each sample shows the count as far as the macro had got: in threes,
    // never back, and about a step per tenth of a second.
    const auto& samples = page->history.Samples();
    std::int32_t last = 0;
    const ValueSample* first = nullptr;
    for (const ValueSample& sample : samples) {
        EXPECT_GE(sample.registers[0], last);
        EXPECT_EQ(sample.registers[0] % 3, 0) << sample.registers[0];
        last = sample.registers[0];
        if (!first && sample.registers[0] > 0) first = &sample;
    }
    ASSERT_NE(first, nullptr);
    const double seconds = samples.back().seconds - first->seconds;
    const double steps = (samples.back().registers[0] - first->registers[0]) / 3.0;
    EXPECT_NEAR(steps, seconds * 10, 3) << "over " << seconds << " s";
}

}  // namespace
