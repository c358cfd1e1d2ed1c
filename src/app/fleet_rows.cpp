#include "app/fleet_rows.h"

#include <algorithm>

#include <wx/intl.h>

namespace {

wxString Wide(const std::string& text) { return wxString::FromUTF8(text.c_str()); }

wxString ProgressText(const FleetRow& row) {
    if (row.range <= 0) return wxEmptyString;
    const long long percent = std::clamp(100LL * row.value / row.range, 0LL, 100LL);
    return wxString::Format("%lld %%", percent);
}

}  // namespace

std::array<wxString, FleetColumnCount> FleetRowTexts(const FleetRow& row) {
    wxString stage, progress, result = Wide(row.result);
    switch (row.state) {
        case FleetRowState::Waiting: stage = _("waiting"); break;
        case FleetRowState::Working:
            stage = Wide(row.stage);
            progress = ProgressText(row);
            break;
        case FleetRowState::Succeeded:
            stage = _("done");
            progress = ProgressText(row);
            break;
        case FleetRowState::Failed:
            // How far it had got; the result says why it stopped.
            stage = _("FAILED");
            progress = ProgressText(row);
            break;
        case FleetRowState::NotStarted: result = _("not started"); break;
    }
    return {Wide(row.device.texts[IpAddressText]), Wide(row.device.texts[SerialNumberText]), stage, progress, result};
}

FleetCounts CountFleet(const std::vector<FleetRow>& rows) {
    FleetCounts counts;
    counts.chosen = static_cast<int>(rows.size());
    for (const FleetRow& row : rows) {
        switch (row.state) {
            case FleetRowState::Waiting: ++counts.waiting; break;
            case FleetRowState::Working: ++counts.working; break;
            case FleetRowState::Succeeded: ++counts.succeeded; break;
            case FleetRowState::Failed: ++counts.failed; break;
            case FleetRowState::NotStarted: ++counts.notStarted; break;
        }
    }
    return counts;
}

wxString FleetSummaryText(const FleetCounts& counts, const wxString& served, bool ended, double seconds) {
    wxString summary = wxString::Format(_("%d found, %d %s, %d failed"), counts.chosen, counts.succeeded, served,
                                        counts.failed);
    if (counts.notStarted > 0) summary += wxString::Format(_(", %d not started"), counts.notStarted);
    if (!ended) return summary + wxString::Format(_("; %d in work, %d waiting"), counts.working, counts.waiting);
    return summary + wxString::Format(_(" in %.2f s"), seconds);
}
