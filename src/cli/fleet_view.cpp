/*
 * Turns a snapshot of the members into the text redrawn on the terminal. Each Draw chooses afresh,
 * by the rows it is given, between a row per member and three rows of counts; both go through the
 * same rows_, which replaces the last drawing. Only the counts need failures printed apart, so
 * failuresPrinted_ carries over from call to call which ones were.
 */
#include "cli/fleet_view.h"

#include <algorithm>
#include <utility>

#include "cli/progress_bar.h"
#include "seam/window_seam.h"

namespace {

// Rows the bars leave free: one for the summary after them, one for the cursor.
constexpr int RowsBesideBars = 2;
constexpr std::size_t AddressWidth = 15;

// The exit code counts only for a member that started, so Failed and NotStarted never both hold
// and can be subtracted from the finished ones separately.
bool Failed(const FleetMemberState& member) { return member.finished && member.started && member.exitCode != 0; }
bool NotStarted(const FleetMemberState& member) { return member.finished && !member.started; }

// "N name, N name" of the counts above 0; "none" when all are 0.
std::string Listed(const std::vector<std::pair<std::string, int>>& counts) {
    std::string text;
    for (const auto& [name, count] : counts)
        if (count > 0) text += (text.empty() ? "" : ", ") + std::to_string(count) + " " + name;
    return text.empty() ? "none" : text;
}

// The controllers in work by their stage: those not at a pass yet first,
// then the passes in the order they come, each attempt of one counted with it.
std::string InWorkText(const std::vector<FleetMemberState>& members) {
    // The zero entries only fix the order, since Listed drops them; a stage with another name is
    // appended after them.
    std::vector<std::pair<std::string, int>> counts = {{"waiting", 0},
                                                       {"starting", 0},
                                                       {PassName(ProgressPass::Download), 0},
                                                       {PassName(ProgressPass::Verify), 0},
                                                       {PassName(ProgressPass::Upload), 0}};
    for (const FleetMemberState& member : members) {
        if (member.finished) continue;
        // "verify (attempt 2 of 3)" is cut at " (" and counts as "verify"; without that mark find
        // gives npos and substr keeps the whole stage.
        const std::string stage = !member.started      ? "waiting"
                                  : member.stage.empty() ? "starting"
                                                         : member.stage.substr(0, member.stage.find(" ("));
        auto counted = std::find_if(counts.begin(), counts.end(), [&](const auto& count) { return count.first == stage; });
        if (counted == counts.end()) counted = counts.insert(counts.end(), {stage, 0});
        ++counted->second;
    }
    return Listed(counts);
}

std::string CountsText(const std::vector<FleetMemberState>& members, const std::string& done) {
    const int total = static_cast<int>(members.size());
    const int failed = static_cast<int>(std::count_if(members.begin(), members.end(), Failed));
    const int notStarted = static_cast<int>(std::count_if(members.begin(), members.end(), NotStarted));
    const int finished = static_cast<int>(
        std::count_if(members.begin(), members.end(), [](const FleetMemberState& member) { return member.finished; }));
    // With 10 members, 6 of them finished, 1 failed and 1 not started, this lists 4 as done and
    // draws the bar at 6 of 10. Draw returns early for an empty fleet, so total is above 0 here.
    return "in work   " + InWorkText(members) + "\n" +
           "finished  " +
           Listed({{done, finished - failed - notStarted}, {"failed", failed}, {"not started", notStarted}}) +
           "\n" +
           BarText(finished, total) + "  " + std::to_string(finished) + " of " + std::to_string(total) + " controllers";
}

// Longer text is kept whole, never cut.
std::string Padded(std::string text, std::size_t width) {
    if (text.size() < width) text.resize(width, ' ');
    return text;
}

}  // namespace

std::string FleetStateText(const FleetMemberState& member, const std::string& done) {
    // Tested before the exit code, which says nothing about a member that did not start.
    if (!member.started) return member.finished ? "not started" : "waiting";
    if (!member.finished) return member.stage.empty() ? "starting" : member.stage + " " + BarText(member.value, member.range);
    if (member.exitCode == 0) return done;
    return "FAILED (" + std::to_string(member.exitCode) + ")" +
           (member.firstError.empty() ? "" : ": " + member.firstError);
}

std::string FleetView::Draw(const std::vector<FleetMemberState>& members, int rows) {
    if (members.empty()) return {};
    // On 24 rows 22 members still get bars; 23 switch to counts. Bars do not mark failures as
    // printed, so a terminal that shrinks later still gets them listed above the counts.
    if (static_cast<int>(members.size()) + RowsBesideBars <= rows) return rows_.Draw(Bars(members));
    return rows_.Draw(CountsText(members, done_), NewFailures(members));
}

std::string FleetView::Bars(const std::vector<FleetMemberState>& members) const {
    std::string text;
    for (const FleetMemberState& member : members)
        text += (text.empty() ? "" : "\n") + Padded(reporter_.Shown(member.address), AddressWidth) + " " +
                reporter_.Shown(FleetStateText(member, done_));
    return text;
}

// "127.1.0.7 (serial 1006): FAILED (5): TEXT" for each failure not printed yet.
std::vector<std::string> FleetView::NewFailures(const std::vector<FleetMemberState>& members) {
    std::vector<std::string> lines;
    for (const FleetMemberState& member : members) {
        // Failed comes first so that only failures enter the set; insert reports false for an
        // address already there, which skips it on later draws.
        if (!Failed(member) || !failuresPrinted_.insert(member.address).second) continue;
        const std::string serial = member.serial.empty() ? "" : " (serial " + member.serial + ")";
        // Paint comes last, so its colouring does not pass through Shown with the member's text.
        lines.push_back(reporter_.Shown(member.address + serial) + ": " +
                        Paint(reporter_.Shown(FleetStateText(member, done_)), Colour::Red, coloured_));
    }
    return lines;
}
