#pragma once
// Serving several controllers at once, in this process: a session for each
// (controller/session_run.h), started as --jobs, --canary and
// --max-failures say, each with its progress on the terminal, and a summary
// at the end.

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <wx/filename.h>
#include <wx/stopwatch.h>

#include "cli/command_context.h"
#include "cli/fleet_view.h"
#include "controller/session_run.h"

// A DEVICE operand that names no controller alone: it fails by itself and
// the others are served.
struct UnservedOperand {
    std::string operand;
    Failure failure;
    bool notFound = false;  // no controller answered with it (else several did)
};

// What a fleet does with one of its controllers, on the controller's
// session, once the controller has answered a status query: the outcome it
// came to. Its results, and its failure, go to the member's reporter; the
// image is the one the fleet's sessions share, or null.
using FleetWork =
    std::function<Outcome(CommandContext& member, Zarvo& session, const DeviceTarget& target, MacroImage* image)>;

// How a fleet tells what came of its controllers.
struct FleetWording {
    std::string done = "verified";             // a controller that succeeded, on its own
    std::string served = "served and verified";  // the summary's count of them
    // Text: each controller's own result line (as its command alone prints
    // it), not its address and done; heading, when given, above them.
    bool ownLines = false;
    std::string heading;
    // Each result printed as it comes, without a progress view: a fleet that
    // watches (monitor), which Ctrl-C ends as it ends each controller.
    bool streamed = false;
    // Whether serving a controller verifies its macro: the summary's count of
    // verified ones is null for a command that verifies nothing.
    bool verifies = true;
};

class Fleet {
public:
    // Each controller is served as "zarvo COMMAND FILE DEVICE" would serve
    // it alone, with the options of the command line.
    Fleet(CommandContext& context, const std::string& command, const wxFileName& file, FleetWording wording = {});
    // Each controller is served by work.
    Fleet(CommandContext& context, FleetWork work, FleetWording wording);
    ~Fleet();
    Fleet(const Fleet&) = delete;
    Fleet& operator=(const Fleet&) = delete;

    // Adds the target unless its address is served already (a controller
    // heard on two adapters is served once). Its session sends or compares
    // the image given, which the fleet's sessions share (work that loads
    // none leaves it empty); without one it loads FILE itself (a C source
    // built for its controller alone).
    void Add(const DeviceTarget& target, MacroImage* image = nullptr);
    // Counts the operand among the failures of the summary.
    void AddUnserved(const UnservedOperand& unserved) { unserved_.push_back(unserved); }
    // How many controllers should be there; those missing fail as not found.
    void SetExpected(int expected) { expected_ = expected; }
    // The time the summary gives counts from here.
    void StartClock() { clock_.Start(); }
    // Told on the member's session thread, under the fleet's lock, once a
    // member has ended, or once it is known not to start.
    std::function<void(const FleetMemberState&)> onMemberEnd;
    // Serves every target, showing the progress until each has ended, then
    // the results and the summary. Ctrl-C or SIGTERM starts no more: those
    // in work finish. Returns 0 when all succeeded, else the exit code of
    // the first target (in the order added) that failed.
    ExitCode Finish();

    // Every member as it stands.
    std::vector<FleetMemberState> Snapshot() const;

    struct Member;

private:
    // Serves the member by its session, keeping its record with --report.
    Outcome Serve(Zarvo& session, Member& member);
    // Once the controller answered: the fleet's work; with --report target takes its serial number.
    Outcome ServeAnswering(CommandContext& context, Zarvo& session, DeviceTarget& target, MacroImage* image);
    void Ended(Member& member, SessionPhase phase, const Outcome& outcome);
    void Draw();
    void DrawPlain(Member& member);
    void FlushMessages(Member& member);
    ExitCode Summarise(bool interrupted);

    CommandContext& context_;
    const FleetWork work_;
    const FleetWording wording_;
    bool showsProgress_;  // text for people, not --quiet, not streamed
    bool onTerminal_;     // the progress redrawn in place
    FleetView view_;
    wxStopWatch clock_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::unique_ptr<Member>> members_;  // in the order added
    std::vector<UnservedOperand> unserved_;         // operands no session was made for
    std::optional<int> expected_;                   // given by a roster or --expect
    std::optional<wxFileName> file_;                // a transfer's: its failures name it, and the serial
};
