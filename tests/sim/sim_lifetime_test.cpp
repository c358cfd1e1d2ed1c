// zarvo-sim started with --end-with-input by a program that keeps a pipe to
// its standard input ends once that pipe closes, as it does when the program
// that started it ends in any way.
#include <gtest/gtest.h>

#include <chrono>
#include <future>

#include "platform/executable_path.h"
#include "platform/piped_child.h"

namespace {

TEST(SimLifetime, EndsOnceItsInputEnds) {
    platform::PipedChild simulator;
    std::string error;
    ASSERT_TRUE(simulator.Start({platform::ProgramBesideExecutable("zarvo-sim"), "--bind", "127.0.0.1",
                                 "--end-with-input"},
                                error, platform::ChildInput::Piped, platform::ChildErrors::WithOutput))
        << error;
    std::string line;
    ASSERT_TRUE(simulator.ReadLine(line));
    ASSERT_NE(line.find("listening"), std::string::npos) << line;

    simulator.CloseInput();
    std::future<int> ended = std::async(std::launch::async, [&simulator] { return simulator.Wait(); });
    if (ended.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        simulator.Stop();
        ended.get();
        FAIL() << "zarvo-sim went on after its input ended";
    }
    EXPECT_EQ(ended.get(), 0);
}

}  // namespace
