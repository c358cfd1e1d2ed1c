#include "app/fleet_progress.h"

#include <algorithm>
#include <utility>

#include <wx/app.h>
#include <wx/defs.h>

#include "app/fleet_page.h"

FleetProgress::FleetProgress(FleetPage& page, std::vector<FleetRow> rows, std::vector<std::size_t> pageRows)
    : rows_(std::move(rows)), changed_(rows_.size(), false), pageRows_(std::move(pageRows)), page_(&page) {}

void FleetProgress::Change(std::size_t member, const std::function<void(FleetRow&)>& change) {
    const std::lock_guard<std::mutex> lock(mutex_);
    change(rows_.at(member));
    changed_[member] = true;
    if (posted_) return;
    posted_ = true;
    // Held by the call until it has run, however the work ends meanwhile.
    wxTheApp->CallAfter([progress = shared_from_this()] { progress->Show(); });
}

FleetRow FleetProgress::Row(std::size_t member) {
    const std::lock_guard<std::mutex> lock(mutex_);
    return rows_.at(member);
}

void FleetProgress::Detach() { page_ = nullptr; }

void FleetProgress::Show() {
    std::vector<std::pair<std::size_t, FleetRow>> shown;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        posted_ = false;
        for (std::size_t member = 0; member < rows_.size(); ++member)
            if (changed_[member]) {
                shown.emplace_back(pageRows_[member], rows_[member]);
                changed_[member] = false;
            }
    }
    if (!page_) return;
    for (const auto& [row, state] : shown) page_->Update(row, state);
}

FleetRowSink::FleetRowSink(std::shared_ptr<FleetProgress> progress, std::size_t member)
    : progress_(std::move(progress)), member_(member) {}

int FleetRowSink::ShowMessage(const Outcome& outcome, const wxString&, long style, bool) {
    // The first failure is what the row says; a notice the work goes on after is not one.
    if (!errorTold_ && (style & (wxICON_ERROR | wxICON_WARNING | wxICON_EXCLAMATION)) && !outcome.Done() &&
        outcome.kind != OutcomeKind::Notice) {
        errorTold_ = true;
        progress_->Change(member_, [&](FleetRow& row) { row.result = outcome.text.utf8_string(); });
    }
    return wxOK;
}

void FleetRowSink::SetGaugeRange(int range, ProgressPass pass) {
    range_ = range;
    // A download started again keeps saying which attempt it is.
    pass_ = PassName(pass) + (pass == ProgressPass::Download ? attemptText_ : std::string());
    shownPercent_ = 0;
    progress_->Change(member_, [&](FleetRow& row) {
        row.state = FleetRowState::Working;
        row.stage = pass_;
        row.value = 0;
        row.range = range;
    });
}

void FleetRowSink::SetGaugeValue(int value) {
    // Handed on when the percentage the page shows changes, not for every block.
    const int percent = range_ > 0 ? static_cast<int>(100LL * std::clamp(value, 0, range_) / range_) : 0;
    if (percent == shownPercent_) return;
    shownPercent_ = percent;
    progress_->Change(member_, [&](FleetRow& row) {
        row.value = value;
        row.range = range_;
    });
}

void FleetRowSink::ShowDownloadAttempt(int attempt, int attempts) {
    attempt_ = attempt;
    attemptText_ = " (attempt " + std::to_string(attempt) + " of " + std::to_string(attempts) + ")";
    pass_ = PassName(ProgressPass::Download) + attemptText_;
    progress_->Change(member_, [&](FleetRow& row) { row.stage = pass_; });
}
