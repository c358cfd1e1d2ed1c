#pragma once
// What the Fleet page shows of each controller a command serves, and of
// them all: plain values, filled in from the sessions' progress, and the
// texts of the page's columns and summary made from them.

#include <array>
#include <string>
#include <vector>

#include <wx/string.h>

#include "discovery/device_info.h"

enum class FleetRowState { Waiting, Working, Succeeded, Failed, NotStarted };

struct FleetRow {
    DeviceInfo device;  // as the scan listed it
    FleetRowState state = FleetRowState::Waiting;
    std::string stage;  // the pass in work: "download", "verify", "status", "start", "stop"
    int value = 0;      // the pass's progress, of range
    int range = 0;
    std::string result;  // how it ended: what was done, or the first error's text
};

// Address, serial number, stage, progress, result.
constexpr int FleetColumnCount = 5;
std::array<wxString, FleetColumnCount> FleetRowTexts(const FleetRow& row);

struct FleetCounts {
    int chosen = 0;
    int waiting = 0;
    int working = 0;
    int succeeded = 0;
    int failed = 0;
    int notStarted = 0;
};
FleetCounts CountFleet(const std::vector<FleetRow>& rows);

// The summary line. At the end as zarvo gives it ("3 found, 2 served and
// verified, 1 failed in 4.21 s"), with those not started when there are
// any; while the work goes on, the counts so far. served names what a
// success is ("served and verified", "started", "stopped").
wxString FleetSummaryText(const FleetCounts& counts, const wxString& served, bool ended, double seconds);
