#pragma once
// The Plot page: the debug registers and floats as a live strip chart, with
// a check box per channel, the span and the scale shown, pause and resume,
// the values under the mouse, and the history saved as CSV. Until the user
// ticks or unticks a channel, the channels tick themselves as their values
// change: at first only those that move are shown.

#include <array>
#include <chrono>
#include <cstdint>

#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "app/strip_chart.h"
#include "app/value_history.h"

class PlotPage : public wxPanel {
public:
    explicit PlotPage(wxBookCtrlBase* book);

    // One status reply's values, taken at that moment; the chart redraws
    // only when it is shown.
    void AddSample(std::chrono::steady_clock::time_point taken, const std::array<std::int32_t, 8>& registers,
                   const std::array<float, 8>& floats);
    // A new controller starts a new recording.
    void Clear();
    // Writes every sample held, as CSV; false when the file cannot be written.
    bool SaveCsv(const wxString& path) const;

    void OnSaveClick(wxCommandEvent& event);
    void OnPauseClick(wxCommandEvent& event);
    // The channel shown or not, as a tick by the user.
    void OnChannelTicked(int channel, bool ticked);

    // Whether each channel is ticked, also before the boxes are made.
    const std::array<bool, StripChart::ChannelCount>& Ticked() const { return ticked_; }

    ValueHistory history;
    // Null until the page is first shown.
    StripChart* chart = nullptr;
    std::array<wxCheckBox*, StripChart::ChannelCount> channelBoxes{};
    wxChoice* spanChoice = nullptr;
    wxChoice* scaleChoice = nullptr;  // per channel, shared, fixed
    wxTextCtrl* fixedLowBox = nullptr;
    wxTextCtrl* fixedHighBox = nullptr;
    wxButton* pauseButton = nullptr;
    wxButton* saveButton = nullptr;
    wxStaticText* readout = nullptr;

private:
    void CreateControls();
    void CreateScaleControls();
    void OnScaleChosen();
    // Takes the fixed range from its boxes; marks them when they hold none.
    void TakeFixedRange();
    // Ticks the channels whose newest values differ from their first.
    void TickMovingChannels();
    void Tick(int channel, bool ticked);

    wxSizer* fixedRange_ = nullptr;  // the two boxes, shown with a fixed scale
    bool paused_ = false;
    std::array<bool, StripChart::ChannelCount> ticked_{};
    bool tickedByHand_ = false;
};
