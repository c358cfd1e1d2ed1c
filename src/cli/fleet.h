#pragma once
// Serving several controllers at once: one child zarvo per controller, each
// started the moment its controller is known, with its progress bar, and a
// summary at the end.

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <wx/stopwatch.h>

#include "cli/command_context.h"

class Fleet {
public:
    // Each child runs "zarvo COMMAND FILE DEVICE" with the options of this
    // command that change what is sent; file is handed to the children as it
    // is (the narrow path).
    Fleet(CommandContext& context, std::string command, std::string file);
    ~Fleet();
    Fleet(const Fleet&) = delete;
    Fleet& operator=(const Fleet&) = delete;

    // Starts a child for the target at once, unless its address is served
    // already (a controller heard on two adapters is served once). A C
    // source's image built for the target may be given; the child builds
    // it itself otherwise.
    void Add(const DeviceTarget& target, const std::string& builtImage = {});
    bool Empty() const { return members_.empty(); }
    // Shows the progress until every child has ended, then the results and
    // the summary. Returns 0 when all succeeded, else the exit code of the
    // first target (in the order added) that failed.
    ExitCode Finish();

    struct Member;

private:
    void Draw(bool redraw);
    void DrawPlain(Member& member);
    void FlushMessages(Member& member);
    std::string StateText(const Member& member) const;
    ExitCode Summarise();

    CommandContext& context_;
    std::string command_;
    std::string file_;
    bool onTerminal_;
    wxStopWatch clock_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::unique_ptr<Member>> members_;
};
