#pragma once
// The Fleet page, beside Build, Output and Plot: one row per controller a
// command for several serves (address, serial number, stage, progress,
// result), the whole result of the row chosen, a summary line, and Cancel,
// "Retry failed" and "Save report...".
// The page shows what it is told; the work itself is run by its owner,
// which binds the three buttons.

#include <cstddef>
#include <vector>

#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/panel.h>
#include <wx/stattext.h>
#include <wx/stopwatch.h>

#include "app/fleet_rows.h"

class FleetPage : public wxPanel {
public:
    explicit FleetPage(wxBookCtrlBase* book);

    // A new piece of work: these rows, all waiting (those of a retry keep
    // their place); served names what a success is. The clock starts.
    void Begin(std::vector<FleetRow> rows, const wxString& served);
    // The row's state, as its session reported it.
    void Update(std::size_t index, const FleetRow& row);
    // The work is over: the summary gives its time, and the buttons follow.
    void End();
    bool Working() const { return working_; }

    const std::vector<FleetRow>& Rows() const { return rows_; }
    // What the list shows in the cell.
    wxString CellText(long row, long column) const;

    wxListCtrl* list;
    wxStaticText* chosenResult;  // the chosen row's controller and its whole result
    wxStaticText* summary;
    wxButton* cancelButton;
    wxButton* retryButton;       // "Retry failed"
    wxButton* saveReportButton;  // "Save report..."

private:
    void ShowSummary();
    void EnableButtons();
    // The result column takes the width the others leave.
    void FitResultColumn();
    // The chosen row's whole result, which its column may cut short.
    void ShowChosenResult();

    std::vector<FleetRow> rows_;
    wxString served_;
    bool working_ = false;
    wxStopWatch clock_;
    double seconds_ = 0;
};
