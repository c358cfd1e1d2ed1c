// A fleet on a terminal, as the bytes its view writes: a bar for each
// controller while they fit with the summary below them, else the counts per
// stage and a bar of the whole fleet in place, each failure printed once
// above them; the terminal's rows are followed from one drawing to the next.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cli/fleet_view.h"

namespace {

FleetMemberState Starting(const std::string& address) { return {address, "", "", 0, 0, false, 0, ""}; }
FleetMemberState Working(const std::string& address, const std::string& stage, int value, int range) {
    return {address, "", stage, value, range, false, 0, ""};
}
FleetMemberState Verified(const std::string& address) { return {address, "", "verify", 4, 4, true, 0, ""}; }
FleetMemberState Failed(const std::string& address, const std::string& serial, int code, const std::string& error) {
    return {address, serial, "download", 1, 4, true, code, error};
}
// Waiting for its stage of a staged fleet, and left when the fleet started no more.
FleetMemberState Waiting(const std::string& address) { return {address, "", "", 0, 0, false, 0, "", false}; }
FleetMemberState NotStarted(const std::string& address) { return {address, "", "", 0, 0, true, 0, "", false}; }

// One drawing: the fleet as it stands, the terminal's rows, and the bytes expected.
struct Drawing {
    std::vector<FleetMemberState> members;
    int rows;
    std::string bytes;
};

struct ViewCase {
    const char* name;
    bool coloured;
    std::vector<Drawing> drawings;  // one after the other, by one view
};

class FleetViewTest : public testing::TestWithParam<ViewCase> {};

TEST_P(FleetViewTest, WritesWhatTheTerminalShows) {
    const Reporter reporter(OutputMode::Text);
    FleetView view(reporter, GetParam().coloured);
    for (std::size_t index = 0; index < GetParam().drawings.size(); ++index) {
        SCOPED_TRACE(index);
        const Drawing& drawing = GetParam().drawings[index];
        EXPECT_EQ(view.Draw(drawing.members, drawing.rows), drawing.bytes);
    }
}

const std::vector<FleetMemberState> FiveAtWork = {
    Starting("127.0.0.2"), Working("127.0.0.3", "download", 1, 4), Working("127.0.0.4", "verify (attempt 2 of 3)", 0, 4),
    Verified("127.0.0.5"), Failed("127.0.0.6", "1005", 3, "no answer")};

const std::string FiveAsBars =
    "\r127.0.0.2       starting\x1b[K\n"
    "\r127.0.0.3       download [#######.......................]  25%\x1b[K\n"
    "\r127.0.0.4       verify (attempt 2 of 3) [..............................]   0%\x1b[K\n"
    "\r127.0.0.5       verified\x1b[K\n"
    "\r127.0.0.6       FAILED (3): no answer\x1b[K\n";

const std::string FiveCounted =
    "\rin work   1 starting, 1 download, 1 verify\x1b[K\n"
    "\rfinished  1 verified, 1 failed\x1b[K\n"
    "\r[############..................]  40%  2 of 5 controllers\x1b[K\n";

const std::string FiveFailure = "\r127.0.0.6 (serial 1005): FAILED (3): no answer\x1b[K\n";

INSTANTIATE_TEST_SUITE_P(
    Fleet, FleetViewTest,
    testing::Values(
        ViewCase{"FewControllersHaveABarEach",
                 false,
                 {{{Working("127.0.0.2", "download", 2, 4), Starting("127.0.0.3")},
                   24,
                   "\r127.0.0.2       download [###############...............]  50%\x1b[K\n"
                   "\r127.0.0.3       starting\x1b[K\n"},
                  {{Verified("127.0.0.2"), Failed("127.0.0.3", "", 5, "refused")},
                   24,
                   "\x1b[2A\r127.0.0.2       verified\x1b[K\n"
                   "\r127.0.0.3       FAILED (5): refused\x1b[K\n"}}},
        // Five bars and the summary would need seven rows.
        ViewCase{"MoreControllersThanRowsAreCountedAndTheirFailuresListed",
                 false,
                 {{FiveAtWork, 6, FiveFailure + FiveCounted}}},
        ViewCase{"AFailureIsPrintedOnceAcrossRedraws",
                 false,
                 {{{Failed("127.0.0.2", "", 2, "silent"), Working("127.0.0.3", "download", 0, 4)},
                   3,
                   "\r127.0.0.2: FAILED (2): silent\x1b[K\n"
                   "\rin work   1 download\x1b[K\n"
                   "\rfinished  1 failed\x1b[K\n"
                   "\r[###############...............]  50%  1 of 2 controllers\x1b[K\n"},
                  {{Failed("127.0.0.2", "", 2, "silent"), Verified("127.0.0.3")},
                   3,
                   "\x1b[3A\rin work   none\x1b[K\n"
                   "\rfinished  1 verified, 1 failed\x1b[K\n"
                   "\r[##############################] 100%  2 of 2 controllers\x1b[K\n"},
                  {{Failed("127.0.0.2", "", 2, "silent"), Verified("127.0.0.3")}, 3, ""}}},
        // The failure shown in its bar is printed once the bars are gone; the
        // row the counts leave free below them is cleared.
        ViewCase{"AResizedTerminalIsFollowedBetweenRedraws",
                 false,
                 {{FiveAtWork, 7, FiveAsBars},
                  {FiveAtWork, 6, "\x1b[5A" + FiveFailure + FiveCounted + "\x1b[K\n\x1b[1A"},
                  {FiveAtWork, 40, "\x1b[3A" + FiveAsBars}}},
        // A staged fleet: those waiting for their stage, then those it started no more.
        ViewCase{"WaitingAndNotStartedControllersAreNamedSo",
                 false,
                 {{{Failed("127.0.0.2", "", 3, "refused"), Waiting("127.0.0.3")},
                   24,
                   "\r127.0.0.2       FAILED (3): refused\x1b[K\n"
                   "\r127.0.0.3       waiting\x1b[K\n"},
                  {{Failed("127.0.0.2", "", 3, "refused"), NotStarted("127.0.0.3"), NotStarted("127.0.0.4")},
                   3,
                   "\x1b[2A\r127.0.0.2: FAILED (3): refused\x1b[K\n"
                   "\rin work   none\x1b[K\n"
                   "\rfinished  1 failed, 2 not started\x1b[K\n"
                   "\r[##############################] 100%  3 of 3 controllers\x1b[K\n"},
                  {{Verified("127.0.0.2"), Waiting("127.0.0.3"), Waiting("127.0.0.4")},
                   4,
                   "\x1b[3A\rin work   2 waiting\x1b[K\n"
                   "\rfinished  1 verified\x1b[K\n"
                   "\r[#########.....................]  33%  1 of 3 controllers\x1b[K\n"}}},
        // Text from the controller reaches the terminal with its control characters shown.
        ViewCase{"AFailureIsRedOnAColouredTerminalAndItsTextHarmless",
                 true,
                 {{{Failed("127.0.0.2", "", 3, "\x1b[2Jgone")},
                   2,
                   "\r127.0.0.2: \x1b[1;31mFAILED (3): \\x1b[2Jgone\x1b[0m\x1b[K\n"
                   "\rin work   none\x1b[K\n"
                   "\rfinished  1 failed\x1b[K\n"
                   "\r[##############################] 100%  1 of 1 controllers\x1b[K\n"}}}),
    [](const testing::TestParamInfo<ViewCase>& info) { return std::string(info.param.name); });

}  // namespace
