#include "app/fleet_pass.h"

#include <utility>

#include <wx/app.h>

#include "app/fleet_page.h"
#include "app/fleet_progress.h"

namespace {

std::vector<FleetRow> RowsOf(const FleetPage& page, const std::vector<std::size_t>& pageRows) {
    std::vector<FleetRow> rows;
    for (const std::size_t row : pageRows) rows.push_back(page.Rows().at(row));
    return rows;
}

}  // namespace

FleetPass::FleetPass(FleetPage& page, const std::vector<std::size_t>& pageRows, std::vector<SessionTarget> targets,
                     SessionStaging staging, const std::string& stage, const wxString& succeeded,
                     Operation operation, Ended ended)
    : progress_(std::make_shared<FleetProgress>(page, RowsOf(page, pageRows), pageRows)),
      succeeded_(pageRows.size(), false) {
    const std::string done = succeeded.utf8_string();
    const auto endMember = [this, done](std::size_t member, SessionPhase phase, const Outcome& outcome) {
        if (phase == SessionPhase::Ended) succeeded_[member] = outcome.Done();
        progress_->Change(member, [&](FleetRow& row) {
            if (phase == SessionPhase::NotStarted) {
                row.state = FleetRowState::NotStarted;
            } else if (!outcome.Done()) {
                row.state = FleetRowState::Failed;
                if (!outcome.text.empty()) row.result = outcome.text.utf8_string();
            } else {
                row.state = done.empty() ? FleetRowState::Waiting : FleetRowState::Succeeded;
                row.stage.clear();
                row.result = done;
            }
        });
    };
    const auto sinks = [progress = progress_](std::size_t member) -> std::unique_ptr<WindowSeam> {
        return std::make_unique<FleetRowSink>(progress, member);
    };
    const auto serve = [this, stage, operation = std::move(operation)](Zarvo& session, std::size_t member) {
        progress_->Change(member, [&](FleetRow& row) {
            row.state = FleetRowState::Working;
            row.stage = stage;
            row.value = row.range = 0;
            row.result.clear();
        });
        return operation(session, member);
    };
    run_ = std::make_unique<SessionRun>(std::move(targets), staging, sinks, serve, endMember);
    ended_ = std::move(ended);
}

void FleetPass::Start() {
    run_->Start();
    waiter_ = std::thread([this, alive = alive_] {
        run_->Wait();
        // After the last row's change: the page shows every row before the end is told.
        wxTheApp->CallAfter([this, alive] {
            if (!*alive) return;
            // Copies: the call may end the work, and with it these.
            const Ended ended = ended_;
            const std::vector<char> succeeded = succeeded_;
            ended(succeeded);
        });
    });
}

FleetPass::~FleetPass() {
    *alive_ = false;
    progress_->Detach();
    Cancel();
    if (waiter_.joinable()) waiter_.join();
}

void FleetPass::Cancel() { run_->Cancel(); }

void FleetPass::ShowStage(std::size_t member, const std::string& stage) {
    progress_->Change(member, [&](FleetRow& row) {
        row.stage = stage;
        row.value = row.range = 0;
    });
}
