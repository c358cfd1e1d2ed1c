// The process layer on Windows: the interpreter and every program it starts
// belong to one job, which ends with the interpreter, so nothing of a build
// runs on beside the next one. Through the system's own cmd.exe.
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <fstream>

#include "platform/process.h"
#include "support/temporary_folder.h"

namespace fs = std::filesystem;

namespace {

class InterpreterJob : public testing::Test {
protected:
    void SetUp() override {
        // A program that marks a file for as long as it runs.
        std::ofstream(loop) << ":again\r\necho x>>\"" << ticks.string() << "\"\r\ngoto again\r\n";
    }

    // Runs the script's lines through the interpreter, asked while it runs.
    platform::ProcessOutcome Run(const std::string& lines, const platform::WhileRunning& whileRunning) const {
        std::ofstream(script) << lines;
        return platform::RunCommandInterpreter("/c\"\"" + script.u8string() + "\"\"", whileRunning);
    }

    // Whether the marks still grow a while after the interpreter has ended.
    bool StillMarked() const {
        std::error_code ignored;
        const auto before = fs::file_size(ticks, ignored);
        Sleep(500);
        return fs::file_size(ticks, ignored) != before;
    }

    TemporaryFolder folder{"zarvo-process-job"};
    const fs::path loop = folder.Path() / "loop.bat";
    const fs::path ticks = folder.Path() / "ticks";
    const fs::path script = folder.Path() / "build.bat";
};

}  // namespace

TEST_F(InterpreterJob, AProgramTheScriptLeavesRunningEndsWithTheScript) {
    const std::string waitForTicks = ":wait\r\nif not exist \"" + ticks.string() + "\" goto wait\r\n";
    const platform::ProcessOutcome outcome =
        Run("start /b cmd /c \"" + loop.string() + "\"\r\n" + waitForTicks + "exit /b 0\r\n", [] { return true; });
    EXPECT_TRUE(outcome.started);
    EXPECT_EQ(0, outcome.code);
    EXPECT_FALSE(outcome.cancelled);
    EXPECT_FALSE(StillMarked()) << "the program the script started runs on";
}

TEST_F(InterpreterJob, ACancelEndsTheInterpreterWithEveryProgramItStarted) {
    const platform::ProcessOutcome outcome =
        Run("cmd /c \"" + loop.string() + "\"\r\nexit /b 0\r\n", [this] { return !fs::exists(ticks); });
    EXPECT_TRUE(outcome.started);
    EXPECT_TRUE(outcome.cancelled);
    EXPECT_FALSE(StillMarked()) << "the program the interpreter started runs on";
}
