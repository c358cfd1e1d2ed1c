#pragma once
// A command for several controllers from the window, shown on the Fleet
// page: one file downloaded to them all and verified (a C source built
// once per distinct set of memory windows they report, then that image
// sent to each), or their macros started when any of them is stopped, else
// stopped. It is served in passes of sessions on threads (first asking what
// the command needs of each controller, when it needs something), and keeps
// the record of what was done to each, for the report.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/fleet_rows.h"
#include "controller/operation_record.h"
#include "controller/session_run.h"
#include "macro_build/mem_specs.h"
#include "transfer/macro_image.h"

class FleetPage;
class FleetPass;
class MainFrame;

class FleetCommand {
public:
    enum class Kind { Download, RunStop };

    // The page shows a row for each device; staging says how many are in
    // work at once. A download takes the file, and starts the verified macro
    // when runAfterDownload is set. ended is told whenever a serving is over.
    FleetCommand(MainFrame& frame, FleetPage& page, Kind kind, const std::vector<DeviceInfo>& devices,
                 SessionStaging staging, std::function<void()> ended, std::string file = {},
                 bool runAfterDownload = false);
    ~FleetCommand();
    FleetCommand(const FleetCommand&) = delete;
    FleetCommand& operator=(const FleetCommand&) = delete;

    // Serves the page's rows: all of them at first, the failed ones again on a retry.
    void Serve(const std::vector<std::size_t>& rows);
    // Starts no more; those in work finish.
    void Cancel();
    bool Working() const { return pass_ != nullptr; }

    // The rows whose last serving failed.
    std::vector<std::size_t> FailedRows() const;
    // One JSON line for each controller served or not started, in the page's order.
    std::string ReportText() const;

private:
    using MemoryWindows = std::array<std::uint32_t, 4>;

    bool Builds() const;
    // What the command must know of each controller first: its status (for
    // the choice between start and stop), or its Mem Specs (for a build).
    void Ask(const std::vector<std::size_t>& rows);
    void Asked(const std::vector<std::size_t>& rows, const std::vector<char>& answered);
    // The image for a set of memory windows (the file's, for a file that is
    // not built), loaded when it is not yet; none, with how its load or
    // build failed, when it could not be.
    MacroImage* ImageFor(const MemoryWindows& windows, const MemSpecsReply& reply, Outcome& loaded);
    // The command itself, on each row.
    void Act(const std::vector<std::size_t>& rows);
    Outcome ActOn(Zarvo& session, std::size_t member, std::size_t row);
    void Finish();
    // Those never started get their record too, as zarvo keeps one for them.
    void RecordNotStarted();
    // Ends a row the GUI thread decided on (a build that failed, a cancel).
    void EndRow(std::size_t row, FleetRowState state, const Outcome& outcome);

    std::vector<SessionTarget> Targets(const std::vector<std::size_t>& rows) const;
    // The record of the row's controller for the operation (the command's when none is named).
    OperationRecord NewRecord(std::size_t row, const char* operation = nullptr) const;

    MainFrame& frame_;
    FleetPage& page_;
    const Kind kind_;
    const std::string file_;
    const bool runAfterDownload_;
    const std::vector<DeviceInfo> devices_;  // by row
    const SessionStaging staging_;
    const std::function<void()> ended_;
    std::unique_ptr<FleetPass> pass_;  // the pass at work
    bool cancelled_ = false;
    bool start_ = false;  // run/stop: whether the macros are started
    // Filled by each row's session on its thread, read once its pass is over.
    std::vector<std::optional<OperationRecord>> records_;
    // As the first pass found them; a byte each, written from several threads.
    std::vector<char> running_;
    std::vector<std::optional<MemSpecsReply>> memSpecs_;  // as the first pass was told them
    std::vector<MacroImage*> images_;                     // the image each row is sent
    // The images of a download: the file's, or a C source's for each set of memory windows.
    std::map<MemoryWindows, std::unique_ptr<MacroImage>> built_;
};
