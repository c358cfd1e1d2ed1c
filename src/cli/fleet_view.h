#pragma once
// A fleet's progress on a terminal, within the rows it has: a bar for each
// controller while they fit; for more, the counts per stage and a bar of the
// whole fleet, redrawn in place, with each failure printed once above them
// as it happens, where it scrolls up and stays.

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "cli/redrawn_frame.h"
#include "cli/reporter.h"

// One controller of a fleet as it stands.
struct FleetMemberState {
    std::string address;
    std::string serial;  // empty when the scan did not tell it
    std::string stage;   // the pass in work ("download", "verify (attempt 2 of 3)"); empty before the first
    int value = 0;
    int range = 0;
    bool finished = false;
    int exitCode = 0;        // once finished; 0 when it succeeded
    std::string firstError;  // the first error it reported, if any
    // Its session has started: false while it waits for its stage, and for
    // one that finished without starting (the fleet started no more).
    bool started = true;
};

// "waiting", "starting", "download [####......]  35%", done (a member
// that succeeded: "verified" for a download), "FAILED (5): TEXT" or "not started".
std::string FleetStateText(const FleetMemberState& member, const std::string& done = "verified");

class FleetView {
public:
    // reporter: how text reaches the terminal; coloured: failures in red;
    // done: the word for a member that succeeded.
    FleetView(const Reporter& reporter, bool coloured, std::string done = "verified")
        : reporter_(reporter), coloured_(coloured), done_(std::move(done)) {}

    // The bytes that draw the fleet over its last drawing on a terminal of
    // that many rows (which may differ from the last time).
    std::string Draw(const std::vector<FleetMemberState>& members, int rows);

private:
    std::string Bars(const std::vector<FleetMemberState>& members) const;
    std::vector<std::string> NewFailures(const std::vector<FleetMemberState>& members);

    const Reporter& reporter_;
    bool coloured_;
    std::string done_;
    RowsInPlace rows_;
    std::set<std::string> failuresPrinted_;  // their addresses
};
