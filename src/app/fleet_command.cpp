#include "app/fleet_command.h"

#include <algorithm>
#include <utility>

#include <wx/filename.h>
#include <wx/intl.h>

#include "app/fleet_build_window.h"
#include "app/fleet_page.h"
#include "app/fleet_pass.h"
#include "app/fleet_progress.h"
#include "app/long_command.h"
#include "app/main_frame.h"
#include "controller/zarvo.h"
#include "macro_build/kept_mem_specs.h"
#include "platform/path_text.h"

namespace {

std::array<std::uint32_t, 4> WindowsOf(const MemSpecsReply& reply) {
    return {reply.programOrigin, reply.programLength, reply.dataOrigin, reply.dataLength};
}

bool IsCSource(const std::string& path) { return wxFileName(platform::WidePath(path)).GetExt().Upper() == "C"; }

// The record ends with the outcome, which the session ends with too.
Outcome Ending(std::optional<OperationRecord>& record, const Outcome& outcome) {
    record->End(outcome);
    return outcome;
}

}  // namespace

FleetCommand::FleetCommand(MainFrame& frame, FleetPage& page, Kind kind, const std::vector<DeviceInfo>& devices,
                           SessionStaging staging, std::function<void()> ended, std::string file,
                           bool runAfterDownload)
    : frame_(frame),
      page_(page),
      kind_(kind),
      file_(std::move(file)),
      runAfterDownload_(runAfterDownload),
      devices_(devices),
      staging_(staging),
      ended_(std::move(ended)),
      records_(devices.size()),
      running_(devices.size(), false),
      memSpecs_(devices.size()),
      images_(devices.size(), nullptr) {}

// The sessions in work use the images and the records: they end first.
FleetCommand::~FleetCommand() { pass_.reset(); }

bool FleetCommand::Builds() const { return kind_ == Kind::Download && IsCSource(file_); }

void FleetCommand::Serve(const std::vector<std::size_t>& rows) {
    cancelled_ = false;
    std::vector<FleetRow> shown = page_.Rows();
    if (shown.size() != devices_.size()) shown.assign(devices_.size(), FleetRow());
    for (std::size_t row = 0; row < devices_.size(); ++row) shown[row].device = devices_[row];
    for (const std::size_t row : rows) {
        shown[row] = FleetRow();
        shown[row].device = devices_[row];
        records_[row].reset();
    }
    const wxString served = kind_ == Kind::Download ? _("served and verified") : _("served");
    page_.Begin(std::move(shown), served);
    if (kind_ == Kind::Download && !Builds()) return Act(rows);
    Ask(rows);
}

void FleetCommand::Cancel() {
    cancelled_ = true;
    if (pass_) pass_->Cancel();
}

std::vector<SessionTarget> FleetCommand::Targets(const std::vector<std::size_t>& rows) const {
    std::vector<SessionTarget> targets;
    for (const std::size_t row : rows) {
        SessionTarget target;
        target.address = devices_[row].texts[IpAddressText];
        target.adapter = devices_[row].texts[AdapterIpText];
        target.serial = devices_[row].texts[SerialNumberText];
        target.image = images_[row];
        targets.push_back(target);
    }
    return targets;
}

OperationRecord FleetCommand::NewRecord(std::size_t row, const char* operation) const {
    OperationRecord record;
    record.serial = devices_[row].texts[SerialNumberText];
    record.device = devices_[row].texts[IpAddressText];
    record.adapter = devices_[row].texts[AdapterIpText];
    record.operation = operation ? operation : kind_ == Kind::Download ? "download" : start_ ? "run" : "stop";
    return record;
}

void FleetCommand::Ask(const std::vector<std::size_t>& rows) {
    const auto ask = [this, rows](Zarvo& session, std::size_t member) -> Outcome {
        const std::size_t row = rows[member];
        if (kind_ == Kind::RunStop) {
            const Outcome answered = session.AwaitStatus();
            running_[row] = session.macroRunning;
            if (answered.Done()) return answered;
            records_[row] = NewRecord(row, "status");
            return Ending(records_[row], answered);
        }
        const MemSpecsReply reply = RequestMemSpecs(session.window, session.deviceSocket.get(),
                                                    devices_[row].texts[IpAddressText]);
        if (!reply.Accepted()) {
            records_[row] = NewRecord(row);
            return Ending(records_[row], reply.outcome);
        }
        memSpecs_[row] = reply;
        return {};
    };
    const char* const asking = kind_ == Kind::RunStop ? "status" : "mem specs";
    pass_ = std::make_unique<FleetPass>(page_, rows, Targets(rows), staging_, asking, wxString(), ask,
                                        [this, rows](const std::vector<char>& answered) { Asked(rows, answered); });
    pass_->Start();
}

void FleetCommand::Asked(const std::vector<std::size_t>& rows, const std::vector<char>& answered) {
    pass_.reset();
    std::vector<std::size_t> ready;
    for (std::size_t member = 0; member < rows.size(); ++member)
        if (answered[member]) ready.push_back(rows[member]);
    // Started when any of them is stopped: a line runs whole, or stops whole.
    // Decided before a cancel too, so that the records of those not started name it.
    if (kind_ == Kind::RunStop)
        start_ = std::any_of(ready.begin(), ready.end(), [this](std::size_t row) { return !running_[row]; });
    if (cancelled_) {
        for (const std::size_t row : ready) EndRow(row, FleetRowState::NotStarted, {});
        return Finish();
    }
    if (kind_ == Kind::RunStop) return Act(ready);
    // Built once for each set of memory windows.
    std::map<MemoryWindows, std::vector<std::size_t>> sets;
    for (const std::size_t row : ready) {
        sets[WindowsOf(*memSpecs_[row])].push_back(row);
        // Kept for builds without the controller, as a build for it alone keeps them.
        KeepMemSpecs(devices_[row].texts[SerialNumberText], *memSpecs_[row]);
    }
    std::vector<std::size_t> built;
    for (const auto& [windows, rowsOfSet] : sets) {
        Outcome loaded;
        MacroImage* image = ImageFor(windows, *memSpecs_[rowsOfSet.front()], loaded);
        for (const std::size_t row : rowsOfSet) {
            images_[row] = image;
            if (image) built.push_back(row);
            else EndRow(row, FleetRowState::Failed, loaded);
        }
    }
    std::sort(built.begin(), built.end());
    Act(built);
}

MacroImage* FleetCommand::ImageFor(const MemoryWindows& windows, const MemSpecsReply& reply, Outcome& loaded) {
    if (const auto image = built_.find(windows); image != built_.end()) return image->second.get();
    auto image = std::make_unique<MacroImage>();
    FleetBuildWindow window(frame_.Seam());
    BuildInputs build;
    build.offlineMemSpecs = reply;
    // Built on the GUI thread as the window's own download builds: the Build
    // page shows the log and the build's Cancel stands beside the window.
    Zarvo builder(window, *image, {}, build);
    {
        const LongCommand building(frame_);
        loaded = builder.Load(file_);
    }
    if (!loaded.Done()) return nullptr;
    return (built_[windows] = std::move(image)).get();
}

void FleetCommand::Act(const std::vector<std::size_t>& rows) {
    if (rows.empty()) return Finish();
    if (kind_ == Kind::Download && !Builds()) {
        // The file is read once, and the same image sent to every controller.
        Outcome loaded;
        MacroImage* image = ImageFor({}, {}, loaded);
        for (const std::size_t row : rows) {
            images_[row] = image;
            if (!image) EndRow(row, FleetRowState::Failed, loaded);
        }
        if (!image) return Finish();
    }
    const wxString succeeded = kind_ == Kind::RunStop ? (start_ ? _("running") : _("stopped"))
                               : runAfterDownload_    ? _("verified, running")
                                                      : _("verified");
    pass_ = std::make_unique<FleetPass>(
        page_, rows, Targets(rows), staging_, "status", succeeded,
        [this, rows](Zarvo& session, std::size_t member) { return ActOn(session, member, rows[member]); },
        [this](const std::vector<char>&) {
            pass_.reset();
            Finish();
        });
    pass_->Start();
}

Outcome FleetCommand::ActOn(Zarvo& session, std::size_t member, std::size_t row) {
    std::optional<OperationRecord>& record = records_[row];
    record = NewRecord(row);
    // The status first: what the controller held before, and whether its macro runs.
    const Outcome before = session.AwaitStatus();
    if (!before.Done()) return Ending(record, before);
    record->before = StoredMacroOf(session);
    Outcome done;
    if (kind_ == Kind::RunStop) {
        pass_->ShowStage(member, start_ ? "start" : "stop");
        done = session.SetRunning(start_);
    } else {
        record->TakeImage(session.image);
        pass_->ShowStage(member, "download");
        done = session.Send();
        if (const auto* sink = dynamic_cast<const FleetRowSink*>(&session.window))
            record->attempts = sink->DownloadAttempt();
        if (done.Done() && runAfterDownload_) {
            pass_->ShowStage(member, "start");
            done = session.SetRunning(true);
        }
    }
    if (session.AwaitStatus().Done()) record->after = StoredMacroOf(session);
    return Ending(record, done);
}

void FleetCommand::EndRow(std::size_t row, FleetRowState state, const Outcome& outcome) {
    FleetRow shown = page_.Rows().at(row);
    shown.state = state;
    if (state == FleetRowState::Failed) {
        shown.result = outcome.text.utf8_string();
        records_[row] = NewRecord(row);
        records_[row]->End(outcome);
    }
    page_.Update(row, shown);
}

void FleetCommand::Finish() {
    RecordNotStarted();
    page_.End();
    ended_();
}

void FleetCommand::RecordNotStarted() {
    ExitCode firstFailure = ExitCode::Done;
    for (const std::optional<OperationRecord>& record : records_)
        if (record && firstFailure == ExitCode::Done) firstFailure = record->exitCode;
    const ExitCode stopped = NotStartedCode(cancelled_, firstFailure);
    const std::vector<FleetRow>& rows = page_.Rows();
    for (std::size_t row = 0; row < rows.size() && row < records_.size(); ++row) {
        if (rows[row].state != FleetRowState::NotStarted || records_[row]) continue;
        records_[row] = NewRecord(row);
        records_[row]->End(stopped, NotStartedText);
    }
}

std::vector<std::size_t> FleetCommand::FailedRows() const {
    std::vector<std::size_t> failed;
    for (std::size_t row = 0; row < page_.Rows().size(); ++row)
        if (page_.Rows()[row].state == FleetRowState::Failed) failed.push_back(row);
    return failed;
}

std::string FleetCommand::ReportText() const {
    std::string text;
    for (const std::optional<OperationRecord>& record : records_)
        if (record) text += RecordLine(*record);
    return text;
}
