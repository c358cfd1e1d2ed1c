#include "controller/session_run.h"

#include <algorithm>
#include <numeric>
#include <utility>

#include <wx/defs.h>

#include "platform/ipv4_text.h"

SessionRun::SessionRun(std::vector<SessionTarget> targets, SessionStaging staging, SinkFactory sinks,
                       Operation operation, EndSink ended)
    : targets_(std::move(targets)),
      staging_(staging),
      sinks_(std::move(sinks)),
      operation_(std::move(operation)),
      ended_(std::move(ended)),
      order_(targets_.size()),
      phases_(targets_.size(), SessionPhase::Waiting) {
    std::iota(order_.begin(), order_.end(), std::size_t{0});
    std::stable_sort(order_.begin(), order_.end(), [this](std::size_t a, std::size_t b) {
        return platform::HostOrderIpv4(targets_[a].address) < platform::HostOrderIpv4(targets_[b].address);
    });
}

SessionRun::~SessionRun() {
    Cancel();
    Wait();
}

void SessionRun::Start() {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (!workers_.empty() || targets_.empty()) return;
    // A thread for every session that may be in work at once: the
    // transfer's waits block, and each session keeps its own pace.
    const std::size_t workers = staging_.jobs == 0 ? targets_.size() : std::min(staging_.jobs, targets_.size());
    working_ = workers;
    // The first of them are in work from here, together: none waits for
    // another's thread to get going, nor misses its start for another's failure.
    for (std::size_t i = 0; i < workers; ++i) {
        const std::size_t first = Startable() ? Take(next_++) : order_.size();
        workers_.emplace_back([this, first] { Work(first); });
    }
}

void SessionRun::Cancel() {
    const std::lock_guard<std::mutex> lock(mutex_);
    cancelled_ = true;
    changed_.notify_all();
}

bool SessionRun::Finished() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return working_ == 0;
}

void SessionRun::Wait() {
    for (std::thread& worker : workers_)
        if (worker.joinable()) worker.join();
    std::vector<std::size_t> left;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        for (std::size_t member = 0; member < phases_.size(); ++member)
            if (phases_[member] == SessionPhase::Waiting) {
                phases_[member] = SessionPhase::NotStarted;
                left.push_back(member);
            }
    }
    if (ended_)
        for (const std::size_t member : left) ended_(member, SessionPhase::NotStarted, {});
}

SessionPhase SessionRun::Phase(std::size_t member) const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return phases_.at(member);
}

bool SessionRun::Stopped() const {
    return cancelled_ || canaryFailed_ || (staging_.maxFailures != 0 && failed_ >= staging_.maxFailures);
}

bool SessionRun::Startable() const {
    // Past the first group, a start waits until the whole group has ended.
    return !Stopped() && next_ < order_.size() && (next_ < Canary() || canaryEnded_ == Canary());
}

std::size_t SessionRun::Take(std::size_t place) {
    phases_[order_[place]] = SessionPhase::InWork;
    return place;
}

std::size_t SessionRun::TakeNext(std::unique_lock<std::mutex>& lock) {
    changed_.wait(lock, [this] { return Stopped() || next_ >= order_.size() || Startable(); });
    return Startable() ? Take(next_++) : order_.size();
}

void SessionRun::Work(std::size_t first) {
    std::unique_lock<std::mutex> lock(mutex_);
    for (std::size_t place = first < order_.size() ? first : TakeNext(lock); place < order_.size();
         place = TakeNext(lock)) {
        const std::size_t member = order_[place];
        lock.unlock();
        const Outcome outcome = Serve(member);
        if (ended_) ended_(member, SessionPhase::Ended, outcome);
        lock.lock();
        phases_[member] = SessionPhase::Ended;
        if (!outcome.Done()) ++failed_;
        if (place < Canary()) {
            ++canaryEnded_;
            canaryFailed_ = canaryFailed_ || !outcome.Done();
        }
        changed_.notify_all();
    }
    --working_;
    changed_.notify_all();
}

Outcome SessionRun::Serve(std::size_t member) {
    const SessionTarget& target = targets_[member];
    const std::shared_ptr<WindowSeam> sink = sinks_(member);
    const std::unique_ptr<MacroImage> own = target.image ? nullptr : std::make_unique<MacroImage>();
    Zarvo session(*sink, target.image ? *target.image : *own, target.transfer, target.build);
    // What is kept of it (its Mem Specs) goes under its serial number.
    session.serialNumber = target.serial;
    if (!session.Connect(target.address, target.adapter)) {
        const Outcome failed(OutcomeKind::NoResponse, "cannot open a socket on the local address " + target.adapter);
        sink->ShowMessage(failed, "", wxOK | wxICON_ERROR, true);
        return failed;
    }
    return operation_(session, member);
}
