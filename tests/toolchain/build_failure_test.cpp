#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "toolchain_sandbox.h"
#include "support/case_names.h"

namespace fs = std::filesystem;

namespace {

const MemoryWindows kWindows = {0x9D014000, 0x6000, 0xA0010000, 0x2000};

struct BrokenMacroCase {
    const char* name;
    std::string source;
    BuildStep failingStep;
    std::vector<std::string> expectedMessages;  // parts of what the failing tool writes to build.log
};

void PrintTo(const BrokenMacroCase& value, std::ostream* out) { *out << value.name; }

class BrokenMacro : public testing::TestWithParam<BrokenMacroCase> {};

TEST_P(BrokenMacro, StopsAtTheFailingStepWithTheToolsMessage) {
    const BrokenMacroCase& broken = GetParam();
    ToolchainSandbox sandbox;
    ASSERT_EQ(sandbox.InstallShared().exitCode, 0);
    sandbox.WriteProcessorDefinitions(kWindows);
    sandbox.WriteMacro("Broken Macro", broken.source);

    const BuildOutcome outcome = sandbox.Build("Broken Macro");

    EXPECT_NE(outcome.exitCode, 0);
    ASSERT_TRUE(outcome.failedStep.has_value());
    EXPECT_EQ(*outcome.failedStep, broken.failingStep);
    for (const std::string& message : broken.expectedMessages)
        EXPECT_NE(outcome.log.find(message), std::string::npos) << message << " in\n" << outcome.log;
    if (broken.failingStep == BuildStep::CompileMacro) {
        EXPECT_FALSE(fs::exists(sandbox.ObjectFile("Broken Macro", "o")));
    }
    EXPECT_FALSE(fs::exists(sandbox.ObjectFile("Broken Macro", "elf")));
    EXPECT_FALSE(fs::exists(sandbox.ObjectFile("Broken Macro", "hnc")));
}

const std::string kOversizedProgram = std::string("#include \"zarvo_macro.h\"\n") +
    "const unsigned char table[" + std::to_string(kWindows.programLength + 4) + "] = { 1 };\n" +
    "int main(void) { return table[ZarvoMilliseconds() % sizeof table]; }\n";

const std::string kOversizedData = std::string("#include \"zarvo_macro.h\"\n") +
    "static unsigned char buffer[" + std::to_string(kWindows.dataLength + 4) + "];\n" +
    "int main(void) { buffer[ZarvoMilliseconds() % sizeof buffer] = 1; return buffer[0]; }\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenMacro,
    testing::Values(
        BrokenMacroCase{"SyntaxError", "int main(void)\n{\n    return 0\n}\n", BuildStep::CompileMacro,
                        {"Broken Macro.c:3", "error: expected ';'"}},
        BrokenMacroCase{"MissingHeader", "#include \"no_such_header.h\"\nint main(void) { return 0; }\n",
                        BuildStep::CompileMacro, {"no_such_header.h: No such file or directory"}},
        BrokenMacroCase{"ProgramTooBig", kOversizedProgram, BuildStep::Link, {"kseg0_program_mem"}},
        BrokenMacroCase{"DataTooBig", kOversizedData, BuildStep::Link, {"kseg1_data_mem"}},
        BrokenMacroCase{"NoMain", "int helper(void) { return 1; }\n", BuildStep::Link,
                        {"undefined reference to `main'"}},
        BrokenMacroCase{"UnknownFunction", "int ZarvoNoSuchCall(void);\nint main(void) { return ZarvoNoSuchCall(); }\n",
                        BuildStep::Link, {"undefined reference to `ZarvoNoSuchCall'"}}),
    NamedByField());

}  // namespace
