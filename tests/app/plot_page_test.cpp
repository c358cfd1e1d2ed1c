// The Plot page against a simulator on loopback: its line follows the
// register the controller reports, and its CSV holds the values sent.
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/image.h>

#include "app/file_dialog_filter.h"
#include "app/main_frame.h"
#include "app/plot_page.h"
#include "sim_server.h"
#include "support/gui_main_frame_fixture.h"
#include "support/gui_testing.h"
#include "support/started_simulator.h"
#include "support/temporary_folder.h"

namespace {

constexpr int PlotPageIndex = 2;

class PlotPageTest : public MainFrameFixture {
protected:
    void SetUp() override {
        MainFrameFixture::SetUp();
        simulator = StartSimulator("127.0.0.1");
        ConnectTo("127.0.0.1");
        frame->Notebook1->SetSelection(PlotPageIndex);
        page = frame->plotPage;
    }
    void TearDown() override {
        MainFrameFixture::TearDown();
        simulator.reset();
    }

    // The controller reports the value in register 0 and an eighth of it in
    // float 0, until the page has seen it a few times.
    void Send(std::int32_t value) {
        simulator->Locked([value](ControllerSimulator& controller) {
            controller.Debug().registers[0] = value;
            controller.Debug().floats[0] = static_cast<float>(value) / 8;
        });
        ASSERT_TRUE(PumpUntil([&] {
            const auto& samples = page->history.Samples();
            return samples.size() >= 3 && samples[samples.size() - 3].registers[0] == value;
        }));
    }

    // Where register 0's line stands at the chart's right edge, as a share of
    // its height from the top: the rows of its colour in a column just inside.
    double LineHeightAtRightEdge() {
        const wxSize size = page->chart->GetClientSize();
        const wxImage drawn = page->chart->Render(size).ConvertToImage();
        const wxColour colour = StripChart::ChannelColour(0);
        const int x = size.x - 14;
        double sum = 0;
        int count = 0;
        for (int y = 0; y < size.y; ++y) {
            const int distance = std::abs(drawn.GetRed(x, y) - colour.Red()) +
                                 std::abs(drawn.GetGreen(x, y) - colour.Green()) +
                                 std::abs(drawn.GetBlue(x, y) - colour.Blue());
            if (distance < 60) sum += y, ++count;
        }
        EXPECT_GT(count, 0) << "no line of register 0 at x " << x;
        return count ? sum / count / size.y : -1;
    }

    std::unique_ptr<SimServer> simulator;
    PlotPage* page = nullptr;
};

TEST_F(PlotPageTest, TheLineFollowsTheRegisterAndTheCsvHoldsTheValuesSent) {
    // Only register 0, as a user would pick it.
    for (int channel = 1; channel < StripChart::ChannelCount; ++channel) {
        wxCheckBox* box = page->channelBoxes[channel];
        box->SetValue(false);
        wxCommandEvent untick(wxEVT_CHECKBOX, box->GetId());
        untick.SetEventObject(box);
        untick.SetInt(0);
        box->ProcessWindowEvent(untick);
    }
    const std::int32_t sent[] = {100, 5000, -3000, 2000};
    Send(sent[0]);
    Send(sent[1]);
    EXPECT_LT(LineHeightAtRightEdge(), 0.25) << "after a rise to the highest value, the line is at the top";
    Send(sent[2]);
    EXPECT_GT(LineHeightAtRightEdge(), 0.6) << "after a fall to the lowest value, the line is at the bottom";
    Send(sent[3]);
    const double middle = LineHeightAtRightEdge();
    EXPECT_GT(middle, 0.2);
    EXPECT_LT(middle, 0.6);

    TemporaryFolder folder("zarvo-plot");
    const std::string path = folder.File("values.csv");
    ASSERT_TRUE(page->SaveCsv(path));
    std::ifstream csv(path);
    std::string line;
    ASSERT_TRUE(std::getline(csv, line));
    EXPECT_EQ(line + "\n", ValueCsvHeader());
    std::vector<std::int32_t> seen;
    std::size_t rows = 0;
    while (std::getline(csv, line)) {
        ++rows;
        std::vector<std::string> fields;
        std::stringstream cells(line);
        for (std::string cell; std::getline(cells, cell, ',');) fields.push_back(cell);
        ASSERT_EQ(fields.size(), 18u) << line;
        const std::int32_t value = std::stoi(fields[2]);
        EXPECT_EQ(std::stof(fields[10]), static_cast<float>(value) / 8) << line;
        if (seen.empty() || seen.back() != value) seen.push_back(value);
    }
    EXPECT_EQ(rows, page->history.Samples().size());
    // Every value the controller sent, in the order it sent them (the first
    // replies may still carry the simulator's own starting value).
    ASSERT_GE(seen.size(), std::size(sent));
    EXPECT_EQ(std::vector<std::int32_t>(seen.end() - std::size(sent), seen.end()),
              std::vector<std::int32_t>(std::begin(sent), std::end(sent)));
}

TEST_F(PlotPageTest, SaveCsvOffersASaveDialogAndPauseFreezesTheView) {
    wxCommandEvent save(wxEVT_BUTTON, page->saveButton->GetId());
    wxTEST_DIALOG(page->saveButton->Command(save),
                  ExpectFileDialog(ToolkitFileFilter("CSV files (*.csv)|*.csv|All Files (*.*)|*.*||"),
                                   wxFD_SAVE | wxFD_OVERWRITE_PROMPT));
    Send(10);
    wxCommandEvent click(wxEVT_BUTTON, page->pauseButton->GetId());
    page->pauseButton->Command(click);
    EXPECT_EQ(page->pauseButton->GetLabel(), "Resume");
    const wxSize size = page->chart->GetClientSize();
    const wxImage paused = page->chart->Render(size).ConvertToImage();
    Send(20);
    const wxImage later = page->chart->Render(size).ConvertToImage();
    EXPECT_EQ(0, memcmp(paused.GetData(), later.GetData(), size.x * size.y * 3)) << "a paused chart moved";
    page->pauseButton->Command(click);
    EXPECT_EQ(page->pauseButton->GetLabel(), "Pause");
    const wxImage resumed = page->chart->Render(size).ConvertToImage();
    EXPECT_NE(0, memcmp(paused.GetData(), resumed.GetData(), size.x * size.y * 3));
}

}  // namespace
