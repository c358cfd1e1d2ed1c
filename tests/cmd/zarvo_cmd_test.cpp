// The real zarvo-cmd, started as the loader starts it, on the loader's own
// build script and on small scripts for the rest of the subset.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "cmd_sandbox.h"
#include "macro_build/build_script_text.h"

namespace {

// Stand-in tools for the build script: each records its folder and arguments
// (one per line) in <tool>.calls, says its name on stderr, and fails on demand.
class BuildScriptTest : public testing::Test {
protected:
    void SetUp() override {
        const std::string record = "printf '%s\\n' \"$PWD\" \"$PATH\" \"$@\" '--' >> \"$0.calls\"\n";
        sandbox.WriteProgram("Zarvo/pic32-gcc.exe", record +
                                                        "printf 'pic32-gcc ran\\n' >&2\n"
                                                        "printf 'not in the log\\n'\n"
                                                        "case \" $* \" in *' -nostdlib '*) exit ${LINK_EXIT:-0};; esac\n");
        sandbox.WriteProgram("Zarvo/pic32-bin2hex.exe", record + "printf 'bin2hex ran\\n' >&2\n: > \"${1%.elf}.hex\"\n");
        sandbox.WriteProgram("Zarvo/hex2bin", record + "printf 'hex2bin ran\\n' >&2\n: > \"${3%.hex}.hnc\"\n");
        sandbox.Write("Zarvo/obj/stale.o", "from an earlier build");
        sandbox.Write("Zarvo/build.bat", BuildScriptText({sandbox.WindowsPath("My Macros"), "Probe Cycle",
                                                     sandbox.WindowsPath("Zarvo"), sandbox.WindowsPath("work\\pic32")}));
    }

    CmdSandbox sandbox;
};

}  // namespace

TEST_F(BuildScriptTest, RunsEveryStepInTheBuildFolderWithItsArguments) {
    const CmdRun run = sandbox.RunScript("Zarvo/build.bat");
    EXPECT_EQ(0, run.exitCode) << run.log;

    const std::string zarvo = (sandbox.root / "Zarvo").string();
    const std::string gccCalls = sandbox.Read("Zarvo/pic32-gcc.exe.calls");
    // The first compile: working folder, search path, then the arguments as the tool sees them.
    const std::string firstCompile = zarvo + "\n" + zarvo + "\n-mprocessor=32MX675F512L\n-I\n" +
                                     (sandbox.root / "work/pic32").string() + "\n-I\n" +
                                     (sandbox.root / "My Macros/pic32").string() + "\n-I\n" + zarvo + "\n-x\nc\n-c\n" +
                                     (sandbox.root / "My Macros/Probe Cycle.c").string() + "\n-o" + zarvo +
                                     "/obj/Probe Cycle.o\n-MMD\n-MF" + zarvo +
                                     "/obj/Probe Cycle.d\n-D__DEBUG\n-g\n-G\n0\n-O1\n-fno-forward-propagate\n--\n";
    EXPECT_EQ(0u, gccCalls.find(firstCompile)) << gccCalls;
    EXPECT_NE(std::string::npos, gccCalls.find("\n-Wl,--script=" + zarvo + "/elf32pic32mx.x.ld,--defsym=__MPLAB_BUILD=1,"
                                               "--defsym=__MPLAB_DEBUG=1,-Map=" + zarvo + "/CMacro.map\n"))
        << gccCalls;
    EXPECT_EQ(zarvo + "\n" + zarvo + "\nobj/Probe Cycle.elf\n--\n", sandbox.Read("Zarvo/pic32-bin2hex.exe.calls"));
    EXPECT_EQ(zarvo + "\n" + zarvo + "\n-e\nhnc\nobj/Probe Cycle.hex\n--\n", sandbox.Read("Zarvo/hex2bin.calls"));

    EXPECT_TRUE(sandbox.Exists("Zarvo/obj/Probe Cycle.hnc"));
    EXPECT_FALSE(sandbox.Exists("Zarvo/obj/stale.o"));
}

TEST_F(BuildScriptTest, TheLogHoldsErrorOutputOnly) {
    const CmdRun run = sandbox.RunScript("Zarvo/build.bat");
    EXPECT_EQ("pic32-gcc ran\npic32-gcc ran\npic32-gcc ran\npic32-gcc ran\nbin2hex ran\nhex2bin ran\n", run.log);
    EXPECT_NE(std::string::npos, run.output.find("not in the log\n")) << "standard output stays the interpreter's own";
}

TEST_F(BuildScriptTest, AFailedLinkSkipsTheConversionsAndGivesItsErrorLevel) {
    const CmdRun run = sandbox.RunScript("Zarvo/build.bat", {"LINK_EXIT=7"});
    EXPECT_EQ(7, run.exitCode);
    EXPECT_EQ("pic32-gcc ran\npic32-gcc ran\npic32-gcc ran\npic32-gcc ran\n", run.log);
    EXPECT_FALSE(sandbox.Exists("Zarvo/pic32-bin2hex.exe.calls"));
    EXPECT_FALSE(sandbox.Exists("Zarvo/obj/Probe Cycle.hnc"));
}

TEST_F(BuildScriptTest, AMissingToolIsNotRecognisedAndEndsTheBuild) {
    std::filesystem::remove(sandbox.root / "Zarvo/hex2bin");
    const CmdRun run = sandbox.RunScript("Zarvo/build.bat");
    EXPECT_EQ(9009 & 0xFF, run.exitCode);
    EXPECT_NE(std::string::npos,
              run.log.find("'hex2bin' is not recognized as an internal or external command,\n"
                           "operable program or batch file.\n"))
        << run.log;
}

TEST_F(BuildScriptTest, AFirstBuildReportsTheMissingObjFolderAndGoesOn) {
    std::filesystem::remove_all(sandbox.root / "Zarvo/obj");
    const CmdRun run = sandbox.RunScript("Zarvo/build.bat");
    EXPECT_EQ(0, run.exitCode);
    EXPECT_EQ(0u, run.log.find("The system cannot find the file specified.\npic32-gcc ran\n")) << run.log;
}

TEST(ZarvoCmd, ProgramsAreLookedForOnlyInThePathFirstAsWrittenThenWithoutExe) {
    CmdSandbox sandbox;
    sandbox.WriteProgram("tools/tool", "printf 'bare\\n' >&2\n");
    sandbox.WriteProgram("tools/both.exe", "printf 'with exe\\n' >&2\n");
    sandbox.WriteProgram("tools/both", "printf 'without exe\\n' >&2\n");
    sandbox.Write("s.bat", "ECHO OFF\nSET PATH=" + sandbox.WindowsPath("tools") +
                               "\ntool.exe\nboth.exe\nsh -c 'exit 0'\n");
    const CmdRun run = sandbox.RunScript("s.bat");
    EXPECT_EQ("bare\nwith exe\n'sh' is not recognized as an internal or external command,\noperable program or batch file.\n",
              run.log);
    EXPECT_EQ(9009 & 0xFF, run.exitCode) << "the error level of the last command";
}

TEST(ZarvoCmd, VariablesAreCaseInsensitiveAndReachThePrograms) {
    CmdSandbox sandbox;
    sandbox.WriteProgram("show", "printf '[%s]' \"$@\" \"$Greeting\" >&2\n");
    sandbox.Write("s.bat", "ECHO OFF\n"
                           "SET \"Greeting=hello there\"\n"
                           "SET dir=" + sandbox.WindowsPath("") + "\n"
                           "\"%DIR%\\show\" %greeting% \"%GREETING%\" 100%% %unset%x\n");
    const CmdRun run = sandbox.RunScript("s.bat");
    EXPECT_EQ(0, run.exitCode);
    EXPECT_EQ("[hello][there][hello there][100%][x][hello there]", run.log);
}

TEST(ZarvoCmd, ExitEndsTheScriptWithItsNumber) {
    CmdSandbox sandbox;
    sandbox.Write("s.bat", "ECHO OFF\nEXIT 3\nEXIT 4");
    EXPECT_EQ(3, sandbox.RunScript("s.bat").exitCode);
    sandbox.Write("s.bat", "ECHO OFF\nSET code=5\nEXIT(%code%)\n");
    EXPECT_EQ(5, sandbox.RunScript("s.bat").exitCode);
}

TEST(ZarvoCmd, GotoJumpsForwardAndBackAndAMissingLabelEndsTheScript) {
    CmdSandbox sandbox;
    sandbox.Write("s.bat", "ECHO OFF\n"
                           "SET n=1\n"
                           "GOTO :check\n"
                           ":again\n"
                           "SET n=2\n"
                           ":check\n"
                           "IF %n% NEQ 2 GOTO again\n"
                           "EXIT(%n%)");
    EXPECT_EQ(2, sandbox.RunScript("s.bat").exitCode);

    sandbox.Write("s.bat", "ECHO OFF\nGOTO nowhere\nEXIT 0");
    const CmdRun run = sandbox.RunScript("s.bat");
    EXPECT_EQ(1, run.exitCode);
    EXPECT_EQ("The system cannot find the batch label specified - nowhere\n", run.log);
}

TEST(ZarvoCmd, FolderCommandsReportFailuresInTheInterpretersWords) {
    CmdSandbox sandbox;
    sandbox.Write("s.bat", "ECHO OFF\n"
                           "CD \"" + sandbox.WindowsPath("missing") + "\"\n"
                           "IF %ERRORLEVEL% NEQ 1 GOTO wrong\n"
                           "mkdir \"" + sandbox.WindowsPath("made\\deep") + "\"\n"
                           "mkdir \"" + sandbox.WindowsPath("made\\deep") + "\"\n"
                           "EXIT(%ERRORLEVEL%)\n"
                           ":wrong\n"
                           "EXIT 99");
    const CmdRun run = sandbox.RunScript("s.bat");
    EXPECT_EQ(1, run.exitCode);
    EXPECT_TRUE(sandbox.Exists("made/deep"));
    EXPECT_EQ("The system cannot find the path specified.\nA subdirectory or file " +
                  (sandbox.root / "made/deep").string() + " already exists.\n",
              run.log);
}

TEST(ZarvoCmd, EchoesCommandsUntilEchoOff) {
    CmdSandbox sandbox;
    sandbox.Write("s.bat", "SET a=1\nECHO OFF\nSET b=2\n");
    const CmdRun run = sandbox.RunScript("s.bat");
    const std::string prompt = "\n" + sandbox.workFolder.string() + ">";
    EXPECT_EQ(prompt + "SET a=1\n" + prompt + "ECHO OFF\n", run.output);
}

TEST(ZarvoCmd, AScriptWithAnUnsupportedLineIsRefusedBeforeAnythingRuns) {
    CmdSandbox sandbox;
    sandbox.Write("s.bat", "ECHO OFF\nmkdir \"" + sandbox.WindowsPath("made") + "\"\nFOR %%f IN (*.c) DO cc %%f\n");
    const CmdRun run = sandbox.RunScript("s.bat");
    EXPECT_EQ(1, run.exitCode);
    EXPECT_FALSE(sandbox.Exists("made"));
    EXPECT_EQ("zarvo-cmd: s.bat line 3: FOR is not supported by zarvo-cmd\n", run.log);
}

TEST(ZarvoCmd, AValueThatTurnsALineIntoAPipeIsRefusedWhenTheLineIsReached) {
    CmdSandbox sandbox;
    sandbox.Write("s.bat", "ECHO OFF\nmkdir \"" + sandbox.WindowsPath("made") + "\"\nSET x=%ODD%\nEXIT 0");
    const CmdRun run = sandbox.RunScript("s.bat", {"ODD=a|b"});
    EXPECT_EQ(1, run.exitCode);
    EXPECT_TRUE(sandbox.Exists("made"));
    EXPECT_NE(std::string::npos, run.log.find("zarvo-cmd: s.bat line 3: '|'")) << run.log;
}

TEST(ZarvoCmd, AScriptThatRunsOutEndsWithTheLastErrorLevel) {
    CmdSandbox sandbox;
    sandbox.WriteProgram("fail", "exit 6\n");
    sandbox.Write("s.bat", "ECHO OFF\r\n\"" + sandbox.WindowsPath("fail") + "\"\r\n");
    EXPECT_EQ(6, sandbox.RunScript("s.bat").exitCode);
}

TEST(ZarvoCmd, AMissingScriptIsNotRecognised) {
    CmdSandbox sandbox;
    const CmdRun run = sandbox.RunScript("none.bat");
    EXPECT_EQ(9009 & 0xFF, run.exitCode);
    EXPECT_NE(std::string::npos, run.log.find("' is not recognized as an internal or external command")) << run.log;
}

TEST(ZarvoCmd, AnUnsupportedCommandLineIsRefusedOnStandardError) {
    CmdSandbox sandbox;
    sandbox.Write("s.bat", "EXIT 0");
    const CmdRun run = sandbox.RunWithArguments({"/k", sandbox.WindowsPath("s.bat")});
    EXPECT_EQ(1, run.exitCode);
    EXPECT_EQ(0u, run.errors.find("zarvo-cmd: expected /c")) << run.errors;
}

TEST(ZarvoCmd, ACommandLineSplitAtBlanksIsJoinedAgain) {
    CmdSandbox sandbox;
    sandbox.Write("s.bat", "EXIT 4");
    const CmdRun run = sandbox.RunWithArguments(
        {"/c\"\"" + sandbox.WindowsPath("s.bat") + "\"", "2>", "\"" + sandbox.WindowsPath("build.log") + "\"\""});
    EXPECT_EQ(4, run.exitCode) << run.errors;
    EXPECT_TRUE(sandbox.Exists("build.log"));
}

TEST(ZarvoCmd, ALogInAMissingFolderStopsBeforeTheScript) {
    CmdSandbox sandbox;
    sandbox.Write("s.bat", "mkdir \"" + sandbox.WindowsPath("made") + "\"");
    const CmdRun run = sandbox.RunWithArguments(
        {"/c\"\"" + sandbox.WindowsPath("s.bat") + "\" 2> \"" + sandbox.WindowsPath("no\\such.log") + "\"\""});
    EXPECT_EQ(1, run.exitCode);
    EXPECT_EQ("The system cannot find the path specified.\n", run.errors);
    EXPECT_FALSE(sandbox.Exists("made"));
}

TEST_F(BuildScriptTest, NamesWithBatchSpecialCharactersAreCompiledAsTheyAre) {
    sandbox.Write("Zarvo/build.bat", BuildScriptText({sandbox.WindowsPath("R&D (100%)^"), "a|b<c>&d %path% 50%",
                                                      sandbox.WindowsPath("Zarvo"), sandbox.WindowsPath("work\\pic32")}));
    const CmdRun run = sandbox.RunScript("Zarvo/build.bat");
    EXPECT_EQ(0, run.exitCode) << run.log;
    const std::string gccCalls = sandbox.Read("Zarvo/pic32-gcc.exe.calls");
    EXPECT_NE(std::string::npos,
              gccCalls.find("\n" + (sandbox.root / "R&D (100%)^/a|b<c>&d %path% 50%.c").string() + "\n"))
        << gccCalls;
    EXPECT_TRUE(sandbox.Exists("Zarvo/obj/a|b<c>&d %path% 50%.hnc"));
}

TEST(ZarvoCmd, AnErrorLevelThatIsAMultipleOf256StillFails) {
    const std::pair<const char*, int> cases[] = {
        {"EXIT 256", 255}, {"EXIT(512)", 255}, {"EXIT -256", 255}, {"EXIT 257", 1}, {"EXIT -1", 255}, {"EXIT 0", 0}};
    CmdSandbox sandbox;
    for (const auto& [line, status] : cases) {
        sandbox.Write("s.bat", std::string("ECHO OFF\n") + line);
        EXPECT_EQ(status, sandbox.RunScript("s.bat").exitCode) << line;
    }
}

TEST(ZarvoCmd, ProgramsGetTheStandardStreamsAndNoOtherDescriptor) {
    CmdSandbox sandbox;
    // Left open across exec on purpose: zarvo-cmd is handed it, its programs must not be.
    const int handedDown = open("/dev/null", O_RDONLY);
    ASSERT_GE(handedDown, 0);
    const std::string descriptor = std::to_string(handedDown);
    sandbox.WriteProgram("probe", "for fd in 0 1 2 " + descriptor +
                                      "; do if [ -e /proc/$$/fd/$fd ]; then printf '%s ' $fd >&2; fi; done\n");
    sandbox.Write("s.bat", "ECHO OFF\n\"" + sandbox.WindowsPath("probe") + "\"\n");
    const CmdRun run = sandbox.RunScript("s.bat");
    close(handedDown);
    EXPECT_EQ(0, run.exitCode);
    EXPECT_EQ("0 1 2 ", run.log);
}

TEST(ZarvoCmd, RemovingAFolderNeverFollowsASymbolicLink) {
    CmdSandbox sandbox;
    sandbox.Write("outside/keep.txt", "kept");
    sandbox.Write("tree/inner/file.txt", "gone");
    std::filesystem::create_directory_symlink(sandbox.root / "outside", sandbox.root / "tree/inner/link");
    std::filesystem::create_directory_symlink(sandbox.root / "outside", sandbox.root / "linked");
    sandbox.Write("s.bat", "ECHO OFF\n"
                           "RD /S /Q \"" + sandbox.WindowsPath("tree") + "\"\n"
                           "RD /S /Q \"" + sandbox.WindowsPath("linked") + "\"\n"
                           "RD /S /Q \"" + sandbox.WindowsPath("missing") + "\"\n"
                           "EXIT(%ERRORLEVEL%)");
    const CmdRun run = sandbox.RunScript("s.bat");
    EXPECT_EQ(0, run.exitCode) << "a missing folder is no error";
    EXPECT_FALSE(sandbox.Exists("tree"));
    EXPECT_TRUE(sandbox.Exists("linked"));
    EXPECT_EQ("kept", sandbox.Read("outside/keep.txt"));
}
