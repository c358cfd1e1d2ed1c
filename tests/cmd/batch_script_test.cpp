#include <gtest/gtest.h>

#include "batch_script.h"

using zarvo_cmd::BatchScript;
using zarvo_cmd::CheckBatchScript;
using zarvo_cmd::FindLabel;

TEST(BatchScript, ChecksEveryLineBeforeAnythingRuns) {
    BatchScript script{"s.bat", {"ECHO OFF", "SET path=%appDataPath%", "IF %ERRORLEVEL% NEQ 0 GOTO failed",
                                 "EXIT(0)", ":failed", "EXIT(%ERRORLEVEL%)"}};
    std::string error;
    EXPECT_TRUE(CheckBatchScript(script, error)) << error;

    script.lines.insert(script.lines.begin() + 2, "FOR %%f IN (*.c) DO x");
    EXPECT_FALSE(CheckBatchScript(script, error));
    EXPECT_EQ(0u, error.find("line 3: ")) << error;
}

TEST(BatchScript, LabelsAreSearchedAfterTheJumpThenFromTheTop) {
    const BatchScript script{"s.bat", {":top", "GOTO failed", ":FAILED", "x", ":failed"}};
    EXPECT_EQ(2u, FindLabel(script, "failed", 2).value_or(99));
    EXPECT_EQ(4u, FindLabel(script, "Failed", 3).value_or(99));
    EXPECT_EQ(0u, FindLabel(script, "top", 2).value_or(99));
    EXPECT_FALSE(FindLabel(script, "missing", 1).has_value());
}
