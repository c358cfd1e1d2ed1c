#pragma once
// Serving several controllers at once: one child zarvo per controller, with
// its progress bar, and a summary at the end. A child starts before it is
// handed its controller, so that its start-up can overlap the scan.

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <wx/stopwatch.h>

#include "cli/command_context.h"
#include "cli/fleet_view.h"

// A DEVICE operand that names no controller alone: it fails by itself and
// the others are served.
struct UnservedOperand {
    std::string operand;
    Failure failure;
    bool notFound = false;  // no controller answered with it (else several did)
};

class Fleet {
public:
    // Each child runs "zarvo COMMAND FILE" with the options of this command
    // that change what is sent or what it reports, and takes its DEVICE on its standard input;
    // file is handed to the children as it is (the narrow path).
    Fleet(CommandContext& context, std::string command, std::string file);
    // Children still waiting for a controller are told that none comes.
    ~Fleet();
    Fleet(const Fleet&) = delete;
    Fleet& operator=(const Fleet&) = delete;

    // Gets a child going for a controller, once per address, before it can
    // be handed over (while the scan still listens, or a C source builds):
    // Add hands it its controller.
    void Prepare(const std::string& address);
    // Hands the target to a waiting child, or starts one for it, unless its
    // address is served already (a controller heard on two adapters is
    // served once). A C source's image built for the target may be given;
    // the child builds it itself otherwise.
    void Add(const DeviceTarget& target, const std::string& builtImage = {});
    // Counts the operand among the failures of the summary.
    void AddUnserved(const UnservedOperand& unserved) { unserved_.push_back(unserved); }
    // How many controllers should be there; those missing fail as not found.
    void SetExpected(int expected) { expected_ = expected; }
    // The time the summary gives counts from here.
    void StartClock() { clock_.Start(); }
    // Shows the progress until every child has ended, then the results and
    // the summary. Returns 0 when all succeeded, else the exit code of the
    // first target (in the order added) that failed.
    ExitCode Finish();
    // Before any child is handed its controller: ends every child by its id
    // and waits for them all; the fleet serves no controller.
    void Cancel();

    struct Member;

private:
    Member& StartMember();
    void RunChild(Member& member);
    void Release();
    void JoinThreads();
    void Draw();
    void DrawPlain(Member& member);
    void FlushMessages(Member& member);
    ExitCode Summarise();

    CommandContext& context_;
    std::vector<std::string> arguments_;  // every child's, up to its DEVICE
    bool showsProgress_;  // text for people, not --quiet
    bool onTerminal_;     // the progress redrawn in place
    FleetView view_;
    wxStopWatch clock_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::set<std::string> prepared_;              // the addresses children were started for
    std::vector<std::unique_ptr<Member>> members_;  // every child, in the order started
    std::vector<UnservedOperand> unserved_;       // operands no child was started for
    std::optional<int> expected_;                 // given by a roster or --expect
    std::vector<Member*> served_;                 // those handed a controller, in the order added
    bool released_ = false;                       // no more controllers come
    bool cancelled_ = false;                      // no controller comes, and the children are ended
    unsigned starting_ = 0;                       // children started and not ready yet
};
