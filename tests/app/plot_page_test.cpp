// The Plot page against a simulator on loopback: its line follows the
// register the controller reports, and its CSV holds the values sent; and
// its time axis names the times of the line drawn above it.
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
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

// Only register 0, as a user would pick it.
void ShowOnlyRegister0(PlotPage& page) {
    for (int channel = 1; channel < StripChart::ChannelCount; ++channel) {
        wxCheckBox* box = page.channelBoxes[channel];
        box->SetValue(false);
        wxCommandEvent untick(wxEVT_CHECKBOX, box->GetId());
        untick.SetEventObject(box);
        untick.SetInt(0);
        box->ProcessWindowEvent(untick);
    }
}

// How near a pixel is to the colour, summed over red, green and blue.
int ColourDistance(const wxImage& image, int x, int y, const wxColour& colour) {
    return std::abs(image.GetRed(x, y) - colour.Red()) + std::abs(image.GetGreen(x, y) - colour.Green()) +
           std::abs(image.GetBlue(x, y) - colour.Blue());
}

// The first and last columns of the plot area that show register 0's line;
// -1 when none does.
std::pair<int, int> LineColumns(const wxImage& drawn, const wxRect& area) {
    int first = -1, last = -1;
    for (int x = area.x; x <= area.GetRight(); ++x)
        for (int y = area.y; y <= area.GetBottom(); ++y)
            if (ColourDistance(drawn, x, y, StripChart::ChannelColour(0)) < 60) {
                if (first < 0) first = x;
                last = x;
                break;
            }
    return {first, last};
}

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

    // Where register 0's line stands at its newest sample, as a share of the
    // chart's height from the top: the rows of its colour in a column just
    // inside its right end.
    double LineHeightAtNewest() {
        const wxSize size = page->chart->GetClientSize();
        const wxImage drawn = page->chart->Render(size).ConvertToImage();
        const wxColour colour = StripChart::ChannelColour(0);
        const int x = LineColumns(drawn, StripChart::PlotArea(size)).second - 3;
        double sum = 0;
        int count = 0;
        for (int y = 0; y < size.y; ++y)
            if (ColourDistance(drawn, x, y, colour) < 60) sum += y, ++count;
        EXPECT_GT(count, 0) << "no line of register 0 at x " << x;
        return count ? sum / count / size.y : -1;
    }

    std::unique_ptr<SimServer> simulator;
    PlotPage* page = nullptr;
};

TEST_F(PlotPageTest, TheLineFollowsTheRegisterAndTheCsvHoldsTheValuesSent) {
    ShowOnlyRegister0(*page);
    const std::int32_t sent[] = {100, 5000, -3000, 2000};
    Send(sent[0]);
    Send(sent[1]);
    EXPECT_LT(LineHeightAtNewest(), 0.25) << "after a rise to the highest value, the line is at the top";
    Send(sent[2]);
    EXPECT_GT(LineHeightAtNewest(), 0.6) << "after a fall to the lowest value, the line is at the bottom";
    Send(sent[3]);
    const double middle = LineHeightAtNewest();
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

// The time axis against the line drawn above it, for a recording of some
// length shown over a span: the labels name the times where the line starts
// and ends.
class PlotTimeAxisTest : public MainFrameFixture {
protected:
    void SetUp() override {
        MainFrameFixture::SetUp();
        frame->Notebook1->SetSelection(PlotPageIndex);
        page = frame->plotPage;
        ShowOnlyRegister0(*page);
    }
    void ChooseSpan(const wxString& label) {
        ASSERT_TRUE(page->spanChoice->SetStringSelection(label)) << label;
        wxCommandEvent chosen(wxEVT_CHOICE, page->spanChoice->GetId());
        chosen.SetEventObject(page->spanChoice);
        chosen.SetInt(page->spanChoice->GetSelection());
        page->spanChoice->ProcessWindowEvent(chosen);
    }
    // Ten replies a second for that long, as the status monitor takes them.
    void Record(double seconds) {
        const auto start = std::chrono::steady_clock::now();
        for (int tenth = 0; tenth <= std::lround(seconds * 10); ++tenth)
            page->history.Add(start + std::chrono::milliseconds(100 * tenth), {1}, {});
    }
    PlotPage* page = nullptr;
};

double Seconds(const wxString& label) {
    double seconds = -1;
    EXPECT_TRUE(label.EndsWith(" s") && label.BeforeLast(' ').ToCDouble(&seconds)) << label;
    return seconds;
}

TEST_F(PlotTimeAxisTest, TheLabelsNameTheTimesOfTheLineBelowThem) {
    const struct {
        const char* span;
        double spanSeconds, recorded;
    } cases[] = {
        {"10 min", 600, 112},  // a recording a sixth of the span
        {"10 s", 10, 4},
        {"10 s", 10, 30},  // longer than the span: its last ten seconds
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(std::string(row.span) + ", recorded " + std::to_string(row.recorded) + " s");
        page->Clear();
        ChooseSpan(row.span);
        Record(row.recorded);
        const wxSize size = page->chart->GetClientSize();
        const wxRect area = StripChart::PlotArea(size);
        const auto [firstColumn, lastColumn] = LineColumns(page->chart->Render(size).ConvertToImage(), area);
        ASSERT_GE(firstColumn, 0) << "no line drawn";

        const auto [leftLabel, rightLabel] = page->chart->TimeLabels();
        const double left = Seconds(leftLabel), right = Seconds(rightLabel);
        EXPECT_NEAR(right - left, row.spanSeconds, 0.05) << "the axis spans the span chosen";
        const double secondsPerPixel = (right - left) / area.width;
        const auto timeAt = [&](int x) { return left + (x - area.x) * secondsPerPixel; };
        EXPECT_NEAR(timeAt(firstColumn), std::max(0.0, row.recorded - row.spanSeconds), 3 * secondsPerPixel);
        EXPECT_NEAR(timeAt(lastColumn), row.recorded, 3 * secondsPerPixel);
    }
}

}  // namespace
