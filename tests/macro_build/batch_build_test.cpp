// Builds run for real: the loader's build.bat through the process layer and
// zarvo-cmd, with stand-in tools in the build folder, reported in the pane.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include <wx/defs.h>

#include "macro_build/batch_build.h"
#include "controller/controller_build.h"
#include "build_fixture.h"
#include "support/process_group.h"
#include "support/shell_program.h"
#include "controller/zarvo.h"

namespace fs = std::filesystem;

namespace {

// Only this much of the announcement is the same in each run. The time follows the bracket, so the
// tests look for this text at the start of the pane.
const std::string kAnnouncementStart = "--------Compiling [probe.c] (";
// The stand-in tools link no ELF, so a successful build cannot tell its memory use.
const std::string kUnreadElfNote = "\nMemory use unknown: the linked macro could not be read\n";

// Stand-in tools that say their name on stderr; the link fails with
// LINK_EXIT, and the first compile writes FIRST_COMPILE_LOG to stderr.
class RealBuild : public BuildFixture {
protected:
    void SetUp() override {
        BuildFixture::SetUp();
        StartController();
        Connect();
        // As after an earlier build, so the script's RD has nothing to report.
        fs::create_directories(BuildFolder() / "obj");
        // Each run appends its arguments, one to a line, to a file named after the tool with
        // ".calls" added. A missing file therefore shows that the tool did not run.
        const std::string record = "printf '%s\\n' \"$@\" >> \"$0.calls\"\n";
        // The marker obj/first lets only the first compile of a build copy FIRST_COMPILE_LOG; the
        // script empties obj at its start, so each build begins without the marker. Only the link
        // command carries -nostdlib, which tells it from the three compiles, and the blanks around
        // $* let the pattern match at either end of the arguments. With LINK_EXIT unset the link
        // ends with 0.
        WriteShellProgram(BuildFolder() / "pic32-gcc.exe",
                     record +
                         "if [ -n \"$FIRST_COMPILE_LOG\" ] && [ ! -e obj/first ]; then : > obj/first; "
                         "while read -r line; do printf '%s\\n' \"$line\" >&2; done < \"$FIRST_COMPILE_LOG\"; fi\n"
                         "printf 'pic32-gcc ran\\n' >&2\n"
                         "case \" $* \" in *' -nostdlib '*) exit ${LINK_EXIT:-0};; esac\n");
        WriteShellProgram(BuildFolder() / "pic32-bin2hex.exe", record + ": > \"${1%.elf}.hex\"\n");
        WriteShellProgram(BuildFolder() / "hex2bin", record + ": > \"${3%.hex}.hnc\"\n");
    }

    // No test here creates this file: the shell programs look only at their arguments, and the
    // script is written without it.
    wxFileName Source() const { return wxFileName((root / "macros" / "probe.c").string()); }
    // What the pane shows after the announcement line and its empty line.
    std::string PaneAfterAnnouncement() const {
        const std::string pane = window.buildPane.utf8_string();
        // A function that returns a value cannot use ASSERT, so a wrong start is reported and the
        // rest of the pane is still handed back.
        EXPECT_EQ(0u, pane.find(kAnnouncementStart)) << pane;
        const std::size_t end = pane.find(")--------\n\n");
        // The 11 characters skipped are the bracket, eight dashes and two line feeds. Without them
        // the whole pane comes back, so the caller's comparison fails and prints it.
        return end == std::string::npos ? pane : pane.substr(end + 11);
    }
    std::string Log() const { return Read(BuildFolder() / "build.log"); }
};

}  // namespace

TEST_F(RealBuild, ASuccessfulBuildShowsItsLogAndBuildSuccessInGreen) {
    EXPECT_EQ(0, CompileMacro(window, Source()));
    EXPECT_EQ(1, window.buildPageSelections);
    const std::string pane = window.buildPane.utf8_string();
    // wxNow: the C library's ctime form without its line feed.
    EXPECT_TRUE(std::regex_search(
        pane, std::regex(R"(^--------Compiling \[probe\.c\] \([A-Z][a-z]{2} [A-Z][a-z]{2} [ 0-9]\d \d\d:\d\d:\d\d \d{4}\)--------\n\n)")))
        << pane;
    // The four lines are the macro, startup.S, CMacro.c and the link. The note and the verdict
    // each bring their own leading line feed, which makes the empty lines between the parts.
    EXPECT_EQ("pic32-gcc ran\npic32-gcc ran\npic32-gcc ran\npic32-gcc ran\n" + kUnreadElfNote + "\nBUILD SUCCESS",
              PaneAfterAnnouncement());
    ASSERT_EQ(1u, window.verdicts.size());
    EXPECT_EQ("\nBUILD SUCCESS", window.verdicts[0].first);
    const Rgb green = window.verdicts[0].second;
    EXPECT_EQ((std::array<int, 3>{0, 153, 0}), (std::array<int, 3>{green.red, green.green, green.blue}));
    EXPECT_TRUE(fs::exists(BuildFolder() / "obj" / "probe.hnc"));
    EXPECT_TRUE(window.messages.empty());
}

TEST_F(RealBuild, AFailingStepEndsTheBuildWithItsExitCode) {
    // The link is the fourth compiler call, so all four lines still show; the script then jumps to
    // its failed label and passes the 7 on as its own exit code.
    ScopedEnvironment linkFails("LINK_EXIT", "7");
    EXPECT_EQ(7, CompileMacro(window, Source()));
    EXPECT_EQ("pic32-gcc ran\npic32-gcc ran\npic32-gcc ran\npic32-gcc ran\n\nBUILD FAILED", PaneAfterAnnouncement());
    ASSERT_EQ(1u, window.verdicts.size());
    const Rgb red = window.verdicts[0].second;
    EXPECT_EQ((std::array<int, 3>{255, 0, 0}), (std::array<int, 3>{red.red, red.green, red.blue}));
    // The missing record shows that the steps after the link were skipped, and a failed build gets
    // no note on memory use either.
    EXPECT_FALSE(fs::exists(BuildFolder() / "pic32-bin2hex.exe.calls"));
    EXPECT_FALSE(fs::exists(BuildFolder() / "obj" / "probe.hnc"));
}

TEST_F(RealBuild, OnlyTheFirst100000BytesOfALongLogAreShown) {
    std::string longLog;
    for (int line = 0; longLog.size() <= 150000; ++line) longLog += "warning " + std::to_string(line) + ": noise\n";
    Write(root / "long.log", longLog);
    ScopedEnvironment firstCompileLog("FIRST_COMPILE_LOG", (root / "long.log").string());
    std::string buildLog;
    // Calling RunBatchBuild directly gives the log text alone, without the announcement and the
    // verdict that CompileMacro adds to the pane.
    EXPECT_EQ(0, BuildResultOf(RunBatchBuild(buildLog, BuildFilesFor(window, currentController.get(), Source()))));
    // If the log on disk were no longer than the limit, the comparison below would hold without
    // anything having been cut.
    ASSERT_GT(Log().size(), MaxBuildLogBytes);
    // Compared as a whole, not printed: the texts are long.
    EXPECT_TRUE(Log().substr(0, MaxBuildLogBytes) == buildLog) << buildLog.size() << " bytes shown";
}

TEST_F(RealBuild, ALogCutInsideACharacterStillShows) {
    // 99999 bytes, then a two-byte character across the cut.
    const std::string head(MaxBuildLogBytes - 1, 'x');
    // The cut keeps the 99999 letters and the byte C3 but drops A9. The lone C3 must show as
    // U+FFFD, the bytes EF BF BD, instead of making the whole text unreadable.
    Write(root / "long.log", head + "\xC3\xA9 and more\n");
    ScopedEnvironment firstCompileLog("FIRST_COMPILE_LOG", (root / "long.log").string());
    EXPECT_EQ(0, CompileMacro(window, Source()));
    const std::string shown = PaneAfterAnnouncement();
    EXPECT_TRUE(head + "\xEF\xBF\xBD" + kUnreadElfNote + "\nBUILD SUCCESS" == shown) << shown.substr(shown.size() - 40);
}

TEST_F(RealBuild, AStaleLogNeverShows) {
    // An interpreter that runs and ends well but writes no log.
    WriteShellProgram(root / "quiet interpreter", "exit 0\n");
    ScopedEnvironment comSpec("ComSpec", (root / "quiet interpreter").string());
    Write(BuildFolder() / "build.log", "STALE LOG OF AN EARLIER BUILD");
    // The interpreter's exit code alone decides the verdict, so a build without any log still
    // counts as a success.
    EXPECT_EQ(0, CompileMacro(window, Source()));
    EXPECT_EQ("\nBuild Log could not be found" + kUnreadElfNote + "\nBUILD SUCCESS", PaneAfterAnnouncement());
}

TEST_F(RealBuild, AnInterpreterThatCannotStartGivesTheSystemsErrorCode) {
    ScopedEnvironment comSpec("ComSpec", (root / "no such interpreter").string());
    Write(BuildFolder() / "build.log", "STALE LOG OF AN EARLIER BUILD");
    // The error number of the failed start becomes the build's result, and the old log must not
    // show here either.
    EXPECT_EQ(ENOENT, CompileMacro(window, Source()));
    EXPECT_EQ("\nERROR: Could not execute batch build\nBuild Log could not be found\nBUILD FAILED",
              PaneAfterAnnouncement());
}

TEST_F(RealBuild, TheInterpreterGetsTheScriptAndTheLogOnItsCommandLine) {
    const fs::path seen = root / "command line";
    // The program writes a bar after each argument, so the single bar at the end of the expected
    // text proves that the whole command line arrived as one argument.
    WriteShellProgram(root / "interpreter", "printf '%s|' \"$@\" > \"" + seen.string() + "\"\n");
    ScopedEnvironment comSpec("ComSpec", (root / "interpreter").string());
    std::string buildLog;
    EXPECT_EQ(0, BuildResultOf(RunBatchBuild(buildLog, BuildFilesFor(window, currentController.get(), Source()))));
    const std::string folder = BuildFolder().string();
    // The outer pair of quotes encloses the entire command. cmd.exe strips the first and the last
    // quote after /c, which leaves the quotes around both paths in place.
    EXPECT_EQ("/c\"\"" + folder + "\\build.bat\" 2> \"" + folder + "\\build.log\"\"|", Read(seen));
}

TEST_F(RealBuild, WithoutAScriptNothingRunsAndTheOldLogStays) {
    // A folder that bears the script's name cannot be opened for writing, so the build ends before
    // it touches the old log.
    fs::create_directories(BuildFolder() / "build.bat");
    Write(BuildFolder() / "build.log", "old log");
    const fs::path mark = root / "interpreter ran";
    WriteShellProgram(root / "interpreter", ": > \"" + mark.string() + "\"\n");
    ScopedEnvironment comSpec("ComSpec", (root / "interpreter").string());
    EXPECT_EQ(-1, CompileMacro(window, Source()));
    EXPECT_EQ("ERROR: Could not generate batch build\nBUILD FAILED", PaneAfterAnnouncement());
    EXPECT_FALSE(fs::exists(mark));
    EXPECT_EQ("old log", Log());
}

namespace {

// Keeps what the pane held when each message box came up.
class PaneAtMessageWindow : public RecordingWindow {
public:
    int ShowMessage(const Outcome& outcome, const wxString& caption, long style, bool parented) override {
        // The copy is taken before the base class handles the message, so it holds just what a
        // user would see behind the box.
        paneAtMessage.push_back(buildPane);
        return RecordingWindow::ShowMessage(outcome, caption, style, parented);
    }
    std::vector<wxString> paneAtMessage;
};

}  // namespace

TEST_F(RealBuild, WithoutAControllerTheBoxFollowsTheAnnouncement) {
    currentController.reset();
    // The fixture's own window keeps no such copies, so this test hands CompileMacro another one.
    PaneAtMessageWindow paneWindow;
    EXPECT_EQ(-1, CompileMacro(paneWindow, Source()));
    ASSERT_EQ(1u, paneWindow.messages.size());
    EXPECT_EQ("No Controller Selected", paneWindow.messages[0].text);
    EXPECT_EQ("Message", paneWindow.messages[0].caption);
    EXPECT_EQ(wxOK | wxCENTRE, paneWindow.messages[0].style);
    EXPECT_FALSE(paneWindow.messages[0].parented);
    EXPECT_EQ(0u, paneWindow.paneAtMessage[0].find(kAnnouncementStart));
    EXPECT_TRUE(paneWindow.paneAtMessage[0].EndsWith(")--------\n\n"));
    EXPECT_TRUE(paneWindow.buildPane.EndsWith(")--------\n\n\nBUILD FAILED"));
    EXPECT_FALSE(fs::exists(BuildFolder() / "build.bat"));
}

namespace {

// A compiler that says what it compiles, starts a program of its own that
// would take ten minutes, writes both ids into the file, and ends as told.
std::string CompilerWithHelper(const fs::path& pids, const std::string& end) {
    // In the shell $$ is the compiler's own id and $! that of the sleep it just started. With
    // "wait" as its end the compiler stays until the helper is gone; with "exit 0" it leaves the
    // helper behind.
    return "printf 'compiling %s\\n' \"$*\" >&2\n/bin/sleep 600 &\necho \"$$ $!\" > \"" + pids.string() +
           "\"\n" + end + "\n";
}

// The compiler's and its helper's ids, once the compiler has written them.
std::pair<pid_t, pid_t> IdsIn(const fs::path& pids) {
    // A file that is missing or still empty leaves both at -1. The helper's id is written last, so
    // callers test that one to know that both are there.
    pid_t compiler = -1, helper = -1;
    std::ifstream(pids) >> compiler >> helper;
    return {compiler, helper};
}

}  // namespace

TEST_F(RealBuild, ItsLogShowsWhileItRunsAndACancelEndsItWithEveryProgramItStarted) {
    const fs::path pids = root / "compiler.pids";
    WriteShellProgram(BuildFolder() / "pic32-gcc.exe", CompilerWithHelper(pids, "wait"));
    int callsWhileShown = 0;
    pid_t group = -1;
    window.keepAlive = [&] {
        if (!wxString(window.buildPane).Contains("compiling ") || IdsIn(pids).second < 0) return;
        // The group has to be asked for while the compiler is alive, since an ended process no
        // longer has one to tell.
        if (group < 0) group = GroupOf(IdsIn(pids).first);
        // The first two calls let the build go on with its log already in the pane; the third asks
        // for the cancel.
        if (++callsWhileShown == 3) window.cancelBuild = true;
    };
    EXPECT_EQ(BuildCancelled, CompileMacro(window, Source()));
    EXPECT_GE(callsWhileShown, 3) << "the log line showed before the build ended";
    const std::string pane = PaneAfterAnnouncement();
    EXPECT_EQ(0u, pane.find("compiling ")) << pane;
    const std::string verdict = "\nBUILD CANCELLED";
    // The compiler's arguments stand between the two checked ends, so only the start and the
    // verdict are compared.
    EXPECT_TRUE(pane.size() > verdict.size() && pane.compare(pane.size() - verdict.size(), verdict.size(), verdict) == 0)
        << pane;
    ASSERT_EQ(1u, window.verdicts.size());
    const Rgb red = window.verdicts[0].second;
    EXPECT_EQ((std::array<int, 3>{255, 0, 0}), (std::array<int, 3>{red.red, red.green, red.blue}));
    // Gone the moment the build returns, reaped too: the interpreter, the compiler and its helper.
    ASSERT_GT(group, 0);
    EXPECT_NE(group, GroupOf(getpid())) << "the build runs in a group of its own";
    const std::vector<pid_t> left = MembersOf(group);
    EXPECT_EQ(std::vector<pid_t>(), left);
    // Runs only when the check above has failed, so that no ten-minute helper outlives the test.
    for (const pid_t each : left) kill(each, SIGKILL);
    EXPECT_FALSE(fs::exists(BuildFolder() / "obj" / "probe.hnc"));
}

// What a step leaves running when it ends does not run on beside the next build.
TEST_F(RealBuild, ABuildThatEndsLeavesNothingOfItRunning) {
    const fs::path pids = root / "compiler.pids";
    // Each of the four compiler calls leaves a helper and overwrites the file, so the ids read
    // below are those of the link step.
    WriteShellProgram(BuildFolder() / "pic32-gcc.exe", CompilerWithHelper(pids, "exit 0"));
    EXPECT_EQ(0, CompileMacro(window, Source()));
    const auto [compiler, helper] = IdsIn(pids);
    // With no id read, GroupOf would be asked about -1, and the checks below could pass without a
    // helper ever having run.
    ASSERT_GT(helper, 0);
    const pid_t group = GroupOf(helper);
    EXPECT_EQ(-1, group) << "the helper still runs";
    EXPECT_EQ(-1, GroupOf(compiler));
    if (group > 0)
        for (const pid_t each : MembersOf(group)) kill(each, SIGKILL);
}

TEST_F(RealBuild, CancelledBeforeTheScriptStartsRunsNothing) {
    window.cancelBuild = true;
    EXPECT_EQ(BuildCancelled, CompileMacro(window, Source()));
    // The announcement still comes first; the verdict follows it directly, with no log text and no
    // message about a missing log.
    EXPECT_EQ("\nBUILD CANCELLED", PaneAfterAnnouncement());
    EXPECT_FALSE(fs::exists(BuildFolder() / "pic32-gcc.exe.calls"));
    EXPECT_FALSE(fs::exists(BuildFolder() / "build.log"));
}
