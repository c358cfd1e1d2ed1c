// The Plot page against a simulator on loopback: its line follows the
// register the controller reports, its CSV holds the values sent, and at
// first only the channels that move are ticked; its time axis names the
// times of the line drawn above it; each line fills the height on its own
// scale, or shares one, or a fixed one.
#include <algorithm>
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

// A tick or an untick, as the user's click makes it.
void TickByHand(PlotPage& page, int channel, bool ticked) {
    wxCheckBox* box = page.channelBoxes[channel];
    box->SetValue(ticked);
    wxCommandEvent click(wxEVT_CHECKBOX, box->GetId());
    click.SetEventObject(box);
    click.SetInt(ticked);
    box->ProcessWindowEvent(click);
}

// Only register 0, as a user would pick it.
void ShowOnlyRegister0(PlotPage& page) {
    for (int channel = 0; channel < StripChart::ChannelCount; ++channel) TickByHand(page, channel, channel == 0);
}

// An entry of a choice, as the user picks it.
void Choose(wxChoice& choice, int entry) {
    choice.SetSelection(entry);
    wxCommandEvent chosen(wxEVT_CHOICE, choice.GetId());
    chosen.SetEventObject(&choice);
    chosen.SetInt(entry);
    choice.ProcessWindowEvent(chosen);
}

// The channels ticked, by their numbers.
std::vector<int> TickedChannels(const PlotPage& page) {
    std::vector<int> ticked;
    for (int channel = 0; channel < StripChart::ChannelCount; ++channel) {
        EXPECT_EQ(page.channelBoxes[channel]->GetValue(), page.Ticked()[channel]) << "box " << channel;
        if (page.Ticked()[channel]) ticked.push_back(channel);
    }
    return ticked;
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

// The main window with its Plot page on show.
class PlotPageShown : public MainFrameFixture {
protected:
    void SetUp() override {
        MainFrameFixture::SetUp();
        frame->notebook->SetSelection(PlotPageIndex);
        page = frame->plotPage;
    }
    PlotPage* page = nullptr;
};

class PlotPageTest : public PlotPageShown {
protected:
    void SetUp() override {
        PlotPageShown::SetUp();
        simulator = StartSimulator("127.0.0.1");
        ConnectTo("127.0.0.1");
    }
    void TearDown() override {
        MainFrameFixture::TearDown();
        simulator.reset();
    }

    // The controller reports the value in the register and an eighth of it
    // in the float of that number, until the page has seen it a few times.
    void Send(std::int32_t value, int channel = 0) {
        simulator->Locked([value, channel](ControllerSimulator& controller) {
            controller.Debug().registers[channel] = value;
            controller.Debug().floats[channel] = static_cast<float>(value) / 8;
        });
        ASSERT_TRUE(PumpUntil([&] {
            const auto& samples = page->history.Samples();
            return samples.size() >= 3 && samples[samples.size() - 3].registers[channel] == value;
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
    ShowOnlyRegister0(*page);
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

TEST_F(PlotPageTest, AtFirstOnlyTheChannelsThatMoveAreTickedUntilTheUserTicksOne) {
    ASSERT_TRUE(PumpUntil([&] { return page->history.Samples().size() >= 5; }));
    EXPECT_EQ(TickedChannels(*page), std::vector<int>{}) << "nothing has moved yet";
    Send(7, 3);
    EXPECT_EQ(TickedChannels(*page), (std::vector<int>{3, 11})) << "register 3 and float 3 moved";
    Send(9, 3);
    Send(4, 5);
    EXPECT_EQ(TickedChannels(*page), (std::vector<int>{3, 5, 11, 13}));

    TickByHand(*page, 11, false);
    Send(2, 6);
    Send(1, 3);
    EXPECT_EQ(TickedChannels(*page), (std::vector<int>{3, 5, 13})) << "after the user's own choice, only it";
}

// The time axis against the line drawn above it, for a recording of some
// length shown over a span: the labels name the times where the line starts
// and ends.
class PlotTimeAxisTest : public PlotPageShown {
protected:
    void SetUp() override {
        PlotPageShown::SetUp();
        ShowOnlyRegister0(*page);
    }
    void ChooseSpan(const wxString& label) {
        const int span = page->spanChoice->FindString(label);
        ASSERT_NE(span, wxNOT_FOUND) << label;
        Choose(*page->spanChoice, span);
    }
    // Ten replies a second for that long, as the status monitor takes them.
    void Record(double seconds) {
        const auto start = std::chrono::steady_clock::now();
        for (int tenth = 0; tenth <= std::lround(seconds * 10); ++tenth)
            page->history.Add(start + std::chrono::milliseconds(100 * tenth), {1}, {});
    }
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

// Ten seconds of a counter in register 1 and a sine in float 0, as ten
// replies a second bring them.
class PlotScaleTest : public PlotPageShown {
protected:
    void SetUp() override {
        PlotPageShown::SetUp();
        const auto start = std::chrono::steady_clock::now();
        for (int tenth = 0; tenth <= 100; ++tenth)
            page->AddSample(start + std::chrono::milliseconds(100 * tenth), {0, tenth},
                            {static_cast<float>(std::sin(tenth * 0.3))});
    }
    void ChooseScale(ChartScale scale) { Choose(*page->scaleChoice, static_cast<int>(scale)); }
    // The share of the plot area's height that the channel's line covers.
    double HeightCovered(int channel) {
        const wxSize size = page->chart->GetClientSize();
        const wxImage drawn = page->chart->Render(size).ConvertToImage();
        const wxRect area = StripChart::PlotArea(size);
        int top = area.GetBottom() + 1, bottom = area.y - 1;
        for (int x = area.x + 1; x <= area.GetRight(); ++x)
            for (int y = area.y; y <= area.GetBottom(); ++y)
                if (ColourDistance(drawn, x, y, StripChart::ChannelColour(channel)) < 60)
                    top = std::min(top, y), bottom = std::max(bottom, y);
        return bottom < top ? 0 : static_cast<double>(bottom - top + 1) / area.height;
    }
};

constexpr int Counter = 1, Sine = 8;

TEST_F(PlotScaleTest, EachLineFillsTheHeightOnItsOwnScaleAndTheSineIsFlatOnAShared) {
    EXPECT_EQ(TickedChannels(*page), (std::vector<int>{Counter, Sine})) << "the two that move";
    EXPECT_GT(HeightCovered(Counter), 0.85);
    EXPECT_GT(HeightCovered(Sine), 0.85);
    EXPECT_EQ(page->chart->AxisChannel(), Counter) << "the axis names the first ticked channel's range";
    EXPECT_NEAR(page->chart->AxisRange().low, -5, 0.01);
    EXPECT_NEAR(page->chart->AxisRange().high, 105, 0.01);

    ChooseScale(ChartScale::Shared);
    EXPECT_GT(HeightCovered(Counter), 0.85);
    EXPECT_LT(HeightCovered(Sine), 0.1) << "a sine of one beside a counter to a hundred";
    EXPECT_EQ(page->chart->AxisChannel(), -1);
}

TEST_F(PlotScaleTest, AFixedRangeIsTheOneTypedAndARangeThatIsNoneIsMarkedAndIgnored) {
    EXPECT_FALSE(page->fixedLowBox->IsShown());
    ChooseScale(ChartScale::Fixed);
    ASSERT_TRUE(page->fixedLowBox->IsShown());
    page->fixedLowBox->ChangeValue("-2");
    page->fixedHighBox->SetValue("2");
    EXPECT_NEAR(HeightCovered(Sine), 0.5, 0.05) << "a sine of one in -2 to 2";
    EXPECT_EQ(page->chart->AxisRange().low, -2);
    EXPECT_EQ(page->chart->AxisRange().high, 2);

    const struct {
        const char *low, *high;
        bool lowMarked, highMarked;
    } cases[] = {{"-2", "two", false, true}, {"3", "2", true, true}, {"", "2", true, false}};
    for (const auto& row : cases) {
        SCOPED_TRACE(std::string(row.low) + " to " + row.high);
        page->fixedLowBox->ChangeValue(row.low);
        page->fixedHighBox->SetValue(row.high);
        EXPECT_EQ(page->fixedLowBox->GetBackgroundColour() == *wxRED, row.lowMarked);
        EXPECT_EQ(page->fixedHighBox->GetBackgroundColour() == *wxRED, row.highMarked);
        EXPECT_EQ(page->chart->AxisRange().low, -2) << "the last range that was one";
        EXPECT_EQ(page->chart->AxisRange().high, 2);
    }
    ChooseScale(ChartScale::PerChannel);
    EXPECT_FALSE(page->fixedLowBox->IsShown());
    EXPECT_GT(HeightCovered(Sine), 0.85);
}

}  // namespace
