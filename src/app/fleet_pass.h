#pragma once
// One pass of a command for several controllers in the window: a session
// for each, run on threads of their own, reporting to the Fleet page's rows.
// The GUI thread never waits for a session: it is told when the pass is over.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <wx/string.h>

#include "app/fleet_rows.h"
#include "controller/session_run.h"

class FleetPage;
class FleetProgress;

class FleetPass {
public:
    // What a member's session does once connected, on its thread.
    using Operation = std::function<Outcome(Zarvo& session, std::size_t member)>;
    // Told on the GUI thread once every member has ended or will not start,
    // with whether each one succeeded.
    using Ended = std::function<void(const std::vector<char>& succeeded)>;

    // The members are the page's rows, each served at its target, as many at
    // once as staging says; a session shows the stage until its passes name
    // theirs. A member that succeeded
    // says so as its result, or waits again when the pass only prepares
    // another (succeeded empty).
    FleetPass(FleetPage& page, const std::vector<std::size_t>& pageRows, std::vector<SessionTarget> targets,
              SessionStaging staging, const std::string& stage, const wxString& succeeded, Operation operation,
              Ended ended);
    // Starts no more; waits for those in work, and the page is told nothing more.
    ~FleetPass();
    FleetPass(const FleetPass&) = delete;
    FleetPass& operator=(const FleetPass&) = delete;

    // Starts the sessions; once, after the work is where its operation finds it.
    void Start();
    // No more sessions start; those in work finish.
    void Cancel();
    // From the member's session thread: what it does now, until its passes name theirs.
    void ShowStage(std::size_t member, const std::string& stage);

private:
    std::shared_ptr<FleetProgress> progress_;
    // By member; a byte each, written by the member's session thread alone.
    std::vector<char> succeeded_;
    std::unique_ptr<SessionRun> run_;
    Ended ended_;
    std::thread waiter_;  // waits for the run, then tells the GUI thread
    // Whether the work is still there when the GUI thread hears of its end.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
