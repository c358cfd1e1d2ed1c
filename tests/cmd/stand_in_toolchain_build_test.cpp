// The loader's build script run by zarvo-cmd with the stand-in PIC32 toolchain
// installed: a C macro really compiles and links, and a broken one fails with
// the compiler's own messages in the log.
#include <gtest/gtest.h>

#include "cmd_sandbox.h"
#include "macro_build/build_script_text.h"
#include "program_runner.h"

namespace {

class StandInToolchainBuild : public testing::Test {
protected:
    void SetUp() override {
        if (zarvo_cmd::FindProgram("mipsel-linux-gnu-gcc", {"/usr/bin", "/bin"}).empty())
            GTEST_SKIP() << "mipsel-linux-gnu-gcc is not installed (Debian package gcc-mipsel-linux-gnu)";
        sandbox.Write("install.bat", "ECHO OFF\nsh \"" ZARVO_SOURCE_DIR "/tools/pic32-toolchain/install.sh\" \"" +
                                         sandbox.WindowsPath("Zarvo") + "\" \"" + sandbox.WindowsPath("work\\pic32") +
                                         "\"\n");
        const CmdRun install = sandbox.RunScript("install.bat");
        ASSERT_EQ(0, install.exitCode) << install.log;
        // Only the two regions the controller reports matter to the link.
        sandbox.Write("Zarvo/pic32procdefs.ld",
                      "MEMORY\n{\n"
                      "  kseg0_program_mem (rx)  : ORIGIN = 0x9D014000, LENGTH = 0x6000\n"
                      "  kseg1_data_mem    (w!x) : ORIGIN = 0xA0010000, LENGTH = 0x2000\n}");
        sandbox.Write("Zarvo/build.bat", BuildScriptText({sandbox.WindowsPath("My Macros"), "Probe Cycle",
                                                     sandbox.WindowsPath("Zarvo"), sandbox.WindowsPath("work\\pic32")}));
    }

    CmdSandbox sandbox;
};

}  // namespace

TEST_F(StandInToolchainBuild, AMacroBecomesAnImageAtTheProgramOrigin) {
    sandbox.Write("My Macros/Probe Cycle.c", "#include \"zarvo_macro.h\"\nint main(void) { return 0; }\n");
    const CmdRun run = sandbox.RunScript("Zarvo/build.bat");
    ASSERT_EQ(0, run.exitCode) << run.log;
    EXPECT_EQ(std::string::npos, run.log.find("error")) << run.log;

    const std::string hex = sandbox.Read("Zarvo/obj/Probe Cycle.hex");
    // Upper address 9D01 first, then data from 4000 on.
    EXPECT_EQ(0u, hex.find(":020000049D015C")) << hex;
    EXPECT_NE(std::string::npos, hex.find("\n:10400000")) << hex;
    const std::string image = sandbox.Read("Zarvo/obj/Probe Cycle.hnc");
    EXPECT_NE(std::string::npos, image.find("ZARVO+_+_+MACRO"));
}

TEST_F(StandInToolchainBuild, ABrokenMacroFailsWithTheCompilersMessages) {
    sandbox.Write("My Macros/Probe Cycle.c", "int main(void) { return missing_value; }\n");
    const CmdRun run = sandbox.RunScript("Zarvo/build.bat");
    EXPECT_NE(0, run.exitCode);
    EXPECT_NE(std::string::npos, run.log.find("Probe Cycle.c:1:25: error: 'missing_value' undeclared")) << run.log;
    EXPECT_FALSE(sandbox.Exists("Zarvo/obj/Probe Cycle.hex"));
    EXPECT_FALSE(sandbox.Exists("Zarvo/obj/Probe Cycle.hnc"));
}
