#pragma once
// The Plot page: the debug registers and floats as a live strip chart, with
// a check box per channel, the span shown, pause and resume, the values
// under the mouse, and the history saved as CSV.

#include <array>
#include <cstdint>

#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/panel.h>
#include <wx/stattext.h>

#include "app/strip_chart.h"
#include "app/value_history.h"

class PlotPage : public wxPanel {
public:
    explicit PlotPage(wxBookCtrlBase* book);

    // One status reply's values; the chart redraws only when it is shown.
    void AddSample(const std::array<std::int32_t, 8>& registers, const std::array<float, 8>& floats);
    // A new controller starts a new recording.
    void Clear();
    // Writes every sample held, as CSV; false when the file cannot be written.
    bool SaveCsv(const wxString& path) const;

    void OnSaveClick(wxCommandEvent& event);
    void OnPauseClick(wxCommandEvent& event);

    ValueHistory history;
    // Null until the page is first shown.
    StripChart* chart = nullptr;
    std::array<wxCheckBox*, StripChart::ChannelCount> channelBoxes{};
    wxChoice* spanChoice = nullptr;
    wxButton* pauseButton = nullptr;
    wxButton* saveButton = nullptr;
    wxStaticText* readout = nullptr;

private:
    void CreateControls();

    bool paused_ = false;
};
