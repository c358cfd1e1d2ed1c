#pragma once
// Many controllers served at once in one program: each by a Zarvo session of
// its own, on a thread of its own, reporting to a sink of its own. What each
// session does is the front-end's (a download, a verify, a stop ...); the
// run decides when each one starts: at most so many at once, a first group
// before the rest, no more once too many have failed, or no more at all once
// cancelled. A session lives while it is in work: its socket is closed when
// it ends.

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "controller/zarvo.h"
#include "seam/outcome.h"
#include "seam/window_seam.h"

// One controller to serve, and what its session is made with.
struct SessionTarget {
    std::string address;  // dotted IPv4 address of the controller
    std::string adapter;  // dotted address of the local adapter to talk through
    std::string serial;   // its serial number when a scan told it; empty otherwise
    TransferOptions transfer;
    BuildInputs build;
    // The image the session works on: one shared by sessions that only send
    // or compare it (no session writes to it then), or none for an image of
    // the session's own.
    MacroImage* image = nullptr;
};

// When the sessions start, in the address order of their controllers.
struct SessionStaging {
    std::size_t jobs = 0;         // the most sessions in work at once; 0: all of them
    std::size_t canary = 0;       // these first; the rest only once every one of them succeeded
    std::size_t maxFailures = 0;  // once this many have failed, no more start; 0: no limit
};

enum class SessionPhase { Waiting, InWork, Ended, NotStarted };

class SessionRun {
public:
    // The sink a member's session reports to, made on its thread as it
    // starts; the run lets it go when the session ends (a front-end may keep it).
    using SinkFactory = std::function<std::shared_ptr<WindowSeam>(std::size_t member)>;
    // What a member's session does, on its thread, once connected: the outcome it ended with.
    using Operation = std::function<Outcome(Zarvo& session, std::size_t member)>;
    // Told that a member ended (on its session's thread, with its outcome) or
    // will not start (Wait tells it, with an outcome of no meaning).
    using EndSink = std::function<void(std::size_t member, SessionPhase phase, const Outcome& outcome)>;

    // Members are numbered in the order of targets.
    SessionRun(std::vector<SessionTarget> targets, SessionStaging staging, SinkFactory sinks, Operation operation,
               EndSink ended = {});
    // Cancels and waits.
    ~SessionRun();
    SessionRun(const SessionRun&) = delete;
    SessionRun& operator=(const SessionRun&) = delete;

    // Starts the workers, once.
    void Start();
    // No more sessions start; those in work finish.
    void Cancel();
    // Whether every member has ended or will not start (Wait returns at once then).
    bool Finished() const;
    // Waits for every session in work; the members left will not start.
    void Wait();

    SessionPhase Phase(std::size_t member) const;
    std::size_t Size() const { return targets_.size(); }

private:
    // Serves the member at the place in order_ first (order_.size(): none
    // yet), then as many more as the staging lets it.
    void Work(std::size_t first);
    // Under the lock, as the rest: whether the next member may start now.
    bool Startable() const;
    // Marks the member at the place in work; the place.
    std::size_t Take(std::size_t place);
    // The place of the next member to start, waiting while the first group
    // is in work; order_.size() once no more start.
    std::size_t TakeNext(std::unique_lock<std::mutex>& lock);
    std::size_t Canary() const { return std::min(staging_.canary, order_.size()); }
    bool Stopped() const;
    Outcome Serve(std::size_t member);

    const std::vector<SessionTarget> targets_;
    const SessionStaging staging_;
    const SinkFactory sinks_;
    const Operation operation_;
    const EndSink ended_;

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::size_t> order_;    // the members by address
    std::vector<SessionPhase> phases_;  // by member
    std::size_t next_ = 0;              // into order_: the next to start
    std::size_t failed_ = 0;
    std::size_t canaryEnded_ = 0;
    bool canaryFailed_ = false;
    bool cancelled_ = false;
    std::size_t working_ = 0;  // workers not returned yet
    std::vector<std::thread> workers_;
};
