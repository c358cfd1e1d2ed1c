// Many sessions run at once in one process, each on a thread of its own
// against a simulated controller of its own: at most --jobs of them in work
// at once, each reporting to its own sink, a cancel starting no more.
#include <algorithm>
#include <condition_variable>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controller/session_run.h"
#include "macro_build/build_folder.h"
#include "sim_server.h"
#include "support/recording_window.h"
#include "support/system_traits.h"
#include "support/temporary_folder.h"

namespace {

constexpr int Controllers = 5;

std::string Address(int index) { return "127.0.0." + std::to_string(2 + index); }

// Simulated controllers on 127.0.0.2 and on, and one image loaded for all of them.
class SessionRunTest : public testing::Test {
protected:
    void SetUp() override {
        // Wine binds 127.0.0.2 to 0.0.0.0, on the port of the first controller.
        if (RunningUnderWine()) GTEST_SKIP() << "each controller needs a loopback address of its own";
        userDataDir = wxString(folder.Path().string());
        for (int i = 0; i < Controllers; ++i) {
            SimOptions options;
            options.bindAddress = Address(i);
            simulators.push_back(std::make_unique<SimServer>(options));
            std::string error;
            ASSERT_TRUE(simulators.back()->Start(error)) << error;
        }
        const std::string file = folder.File("fleet.hnc");
        std::ofstream(file, std::ios::binary) << "ZARVO+_+_+MACRO" + std::string(6000, 'f');
        RecordingWindow loading;
        Zarvo loader(loading, image);
        ASSERT_TRUE(loader.Load(file).Done());
    }
    std::vector<SessionTarget> Targets() {
        std::vector<SessionTarget> targets;
        for (int i = 0; i < Controllers; ++i) targets.push_back({Address(i), "127.0.0.1", "", {}, {}, &image});
        return targets;
    }
    std::size_t StoredWords(int i) {
        return simulators[static_cast<std::size_t>(i)]->Locked(
            [](ControllerSimulator& controller) { return controller.Stored().words.size(); });
    }

    TemporaryFolder folder;
    std::vector<std::unique_ptr<SimServer>> simulators;
    MacroImage image;
};

// Counts the sessions in work. Each one holds until as many are in work as
// may be, or as are left: so the most seen at once is the limit, unless
// more than the limit ever run together.
class InWork {
public:
    InWork(std::size_t limit, std::size_t total) : limit_(limit), total_(total) {}
    void Enter() {
        std::unique_lock<std::mutex> lock(mutex_);
        ++now_;
        most_ = std::max(most_, now_);
        changed_.notify_all();
        changed_.wait(lock, [this] { return now_ >= limit_ || now_ + ended_ == total_; });
    }
    void Leave() {
        const std::lock_guard<std::mutex> lock(mutex_);
        --now_;
        ++ended_;
        changed_.notify_all();
    }
    std::size_t Most() const { return most_; }

private:
    const std::size_t limit_;
    const std::size_t total_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::size_t now_ = 0;
    std::size_t ended_ = 0;
    std::size_t most_ = 0;
};

}  // namespace

TEST_F(SessionRunTest, AtMostJobsSessionsAreInWorkAtOnceEachWithItsOwnSink) {
    for (const std::size_t jobs : {std::size_t{1}, std::size_t{2}, std::size_t{0}}) {
        SCOPED_TRACE("jobs " + std::to_string(jobs));
        const std::size_t limit = jobs == 0 ? Controllers : jobs;
        InWork inWork(limit, Controllers);
        std::mutex mutex;
        std::map<std::size_t, std::shared_ptr<RecordingWindow>> sinks;
        std::map<std::size_t, Outcome> outcomes;
        SessionRun run(
            Targets(), {jobs, 0, 0},
            [&](std::size_t member) {
                auto sink = std::make_shared<RecordingWindow>();
                const std::lock_guard<std::mutex> lock(mutex);
                sinks[member] = sink;
                return sink;
            },
            [&](Zarvo& session, std::size_t) {
                inWork.Enter();
                const Outcome sent = session.Send();
                inWork.Leave();
                return sent;
            },
            [&](std::size_t member, SessionPhase phase, const Outcome& outcome) {
                EXPECT_EQ(phase, SessionPhase::Ended);
                const std::lock_guard<std::mutex> lock(mutex);
                outcomes[member] = outcome;
            });
        run.Start();
        run.Wait();
        EXPECT_TRUE(run.Finished());
        EXPECT_EQ(inWork.Most(), limit);
        ASSERT_EQ(outcomes.size(), std::size_t{Controllers});
        for (int i = 0; i < Controllers; ++i) {
            const std::size_t member = static_cast<std::size_t>(i);
            EXPECT_TRUE(outcomes[member].Done()) << Address(i) << ": " << outcomes[member].text;
            EXPECT_EQ(run.Phase(member), SessionPhase::Ended);
            EXPECT_EQ(StoredWords(i), image.length / 2) << Address(i);
            // Its own download and verify, on its own gauge: a pass each.
            const std::vector<ProgressPass> passes = sinks[member]->passes;
            EXPECT_EQ(std::count(passes.begin(), passes.end(), ProgressPass::Download), 1) << Address(i);
            EXPECT_EQ(std::count(passes.begin(), passes.end(), ProgressPass::Verify), 1) << Address(i);
        }
        for (auto& simulator : simulators) simulator->Locked([](ControllerSimulator& controller) { controller.Store({}); });
    }
}

TEST_F(SessionRunTest, ACancelStartsNoMoreAndTheSessionInWorkFinishes) {
    std::vector<std::size_t> notStarted;
    SessionRun* running = nullptr;
    SessionRun run(
        Targets(), {1, 0, 0}, [](std::size_t) { return std::make_shared<RecordingWindow>(); },
        [&](Zarvo& session, std::size_t) {
            running->Cancel();
            return session.Send();
        },
        [&](std::size_t member, SessionPhase phase, const Outcome&) {
            if (phase == SessionPhase::NotStarted) notStarted.push_back(member);
        });
    running = &run;
    run.Start();
    run.Wait();
    // The first in address order was in work and finished; none of the others started.
    EXPECT_EQ(run.Phase(0), SessionPhase::Ended);
    EXPECT_EQ(StoredWords(0), image.length / 2);
    EXPECT_EQ(notStarted, (std::vector<std::size_t>{1, 2, 3, 4}));
    for (int i = 1; i < Controllers; ++i) {
        EXPECT_EQ(run.Phase(static_cast<std::size_t>(i)), SessionPhase::NotStarted);
        EXPECT_EQ(StoredWords(i), 0u) << Address(i);
    }
}

// A session whose socket cannot be opened fails at once, and says so through its own sink.
TEST_F(SessionRunTest, ASessionThatCannotOpenItsSocketFailsThroughItsSink) {
    std::shared_ptr<RecordingWindow> sink;
    Outcome ended;
    bool served = false;
    SessionRun run(
        {{Address(0), "10.255.255.254", "", {}, {}, &image}}, {},
        [&](std::size_t) { return sink = std::make_shared<RecordingWindow>(); },
        [&](Zarvo&, std::size_t) {
            served = true;
            return Outcome();
        },
        [&](std::size_t, SessionPhase, const Outcome& outcome) { ended = outcome; });
    run.Start();
    run.Wait();
    EXPECT_FALSE(served);
    EXPECT_EQ(ended.kind, OutcomeKind::NoResponse);
    ASSERT_TRUE(sink);
    ASSERT_EQ(sink->MessageTexts().size(), 1u);
    EXPECT_EQ(sink->MessageTexts()[0], "cannot open a socket on the local address 10.255.255.254");
}
