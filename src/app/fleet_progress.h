#pragma once
// The rows of the Fleet page while sessions work on threads of their own:
// each session's sink writes its row here under the lock, and the rows that
// changed reach the page on the GUI thread, posted there once for however
// many changes came meanwhile. The page sees only whole rows.

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/fleet_rows.h"
#include "seam/window_seam.h"

class FleetPage;

class FleetProgress : public std::enable_shared_from_this<FleetProgress> {
public:
    // The members' rows as they stand, and the page's row each one is.
    FleetProgress(FleetPage& page, std::vector<FleetRow> rows, std::vector<std::size_t> pageRows);

    // From any thread: changes the member's row and has it shown.
    void Change(std::size_t member, const std::function<void(FleetRow&)>& change);
    // The member's row as it stands.
    FleetRow Row(std::size_t member);

    // On the GUI thread: the page is gone, or the work no longer shows on it.
    void Detach();

private:
    void Show();

    std::mutex mutex_;
    std::vector<FleetRow> rows_;       // by member
    std::vector<bool> changed_;        // not shown yet
    bool posted_ = false;              // a Show is on its way to the GUI thread
    const std::vector<std::size_t> pageRows_;
    FleetPage* page_;  // read and written on the GUI thread only
};

// The sink of one member's session: its passes and their progress become
// the row's stage and progress, its first error the row's result. Else it
// is silent: it shows no box and answers every question No, as nobody is
// there to answer for several controllers at once.
class FleetRowSink final : public SilentWindow {
public:
    FleetRowSink(std::shared_ptr<FleetProgress> progress, std::size_t member);

    int ShowMessage(const Outcome& outcome, const wxString& caption, long style, bool parented) override;
    void SetGaugeRange(int range, ProgressPass pass) override;
    int GaugeRange() const override { return range_; }
    void SetGaugeValue(int value) override;
    void ShowDownloadAttempt(int attempt, int attempts) override;

    // The download's attempt running or last run: 1 until it starts again.
    int DownloadAttempt() const { return attempt_; }

private:
    std::shared_ptr<FleetProgress> progress_;
    std::size_t member_;
    int range_ = 100;
    int shownPercent_ = -1;  // the progress last handed on
    std::string pass_;      // the row's stage
    std::string attemptText_;  // " (attempt 2 of 3)" once a download started again
    int attempt_ = 1;
    bool errorTold_ = false;
};
