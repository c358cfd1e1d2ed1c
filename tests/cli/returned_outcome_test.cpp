// Every way a build, a load or an upload fails gives back an outcome that
// says so: its kind, and the file or the build's exit code where there is
// one, and whether its box was shown on the way. zarvo decides from that
// outcome alone: its exit code and the message it prints come from it, and
// a message whose box was shown is not printed a second time.
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "cli/reporter.h"
#include "controller/controller_build.h"
#include "controller/zarvo.h"
#include "macro_build/batch_build.h"
#include "macro_build/build_folder.h"
#include "sim_server.h"
#include "support/full_disk.h"
#include "support/recording_window.h"
#include "support/scoped_environment.h"
#include "support/shell_program.h"
#include "support/temporary_folder.h"

namespace fs = std::filesystem;

namespace {

struct ReturnedCase {
    const char* name;
    std::function<Outcome()> operation;
    OutcomeKind kind;
    std::string fileName;              // the outcome's file ends with it; empty: it names none
    std::optional<int> buildExitCode;  // the build it ended, when it ended one
    bool shown;                        // its box came up on the way
    ExitCode code;                     // zarvo's
    std::string message;               // how zarvo's message starts
};

class ReturnedOutcomeTest : public testing::Test {
protected:
    void SetUp() override {
        userDataDir = (root / "data").string();
        appDataPath.clear();
        Source("probe.c", "int Macro(void) { return 0; }\n");
        SimOptions options;
        options.bindAddress = "127.0.0.1";
        simulator = std::make_unique<SimServer>(options);
        std::string error;
        ASSERT_TRUE(simulator->Start(error)) << error;
        session = std::make_unique<Zarvo>(window, image);
        ASSERT_TRUE(session->Connect("127.0.0.1", "127.0.0.1"));
    }
    void TearDown() override {
        session.reset();
        userDataDir.clear();
        appDataPath.clear();
    }

    fs::path BuildFolder() const { return root / "data" / "Zarvo"; }
    // A build folder afresh, with stand-in tools: the compiler ends with
    // COMPILE_EXIT, the last step writes a compiled macro.
    void FreshBuildFolder() const {
        fs::remove_all(BuildFolder());
        WriteShellProgram(BuildFolder() / "pic32-gcc.exe", "exit ${COMPILE_EXIT:-0}\n");
        WriteShellProgram(BuildFolder() / "pic32-bin2hex.exe", ": > \"${1%.elf}.hex\"\n");
        WriteShellProgram(BuildFolder() / "hex2bin", "printf 'ZARVO+_+_+MACRO built' > \"${3%.hex}.hnc\"\n");
    }
    std::string Source(const std::string& name, const std::string& text) const {
        std::ofstream(root / name, std::ios::binary) << text;
        return (root / name).string();
    }
    Outcome LoadProbe() { return session->Load((root / "probe.c").string()); }

    // The outcome the row's operation gives back, and zarvo's verdict on it.
    void Check(const ReturnedCase& row) const {
        const Outcome outcome = row.operation();
        EXPECT_EQ(outcome.kind, row.kind);
        EXPECT_TRUE(row.fileName.empty() ? outcome.path.empty() : outcome.path.EndsWith(row.fileName)) << outcome.path;
        EXPECT_EQ(outcome.buildExitCode, row.buildExitCode);
        EXPECT_EQ(outcome.shown, row.shown);
        if (outcome.Done()) return;

        const Failure failure(outcome);
        EXPECT_EQ(failure.code, row.code);
        EXPECT_EQ(failure.message.rfind(row.message, 0), 0u) << failure.message;
        // A box names its file only where its text does; the terminal's message always does.
        if (!row.fileName.empty()) {
            EXPECT_NE(failure.message.find(outcome.path.utf8_string()), std::string::npos) << failure.message;
        }
        // Printed once: by its box when it had one, else as the command fails.
        Reporter reporter(OutputMode::Text);
        testing::internal::CaptureStderr();
        EXPECT_EQ(reporter.Fail(failure), row.code);
        const std::string printed = testing::internal::GetCapturedStderr();
        EXPECT_EQ(printed.empty(), row.shown) << printed;
    }

    TemporaryFolder folder{"zarvo-returned"};
    const fs::path root = folder.Path();
    RecordingWindow window;
    std::unique_ptr<SimServer> simulator;
    MacroImage image;
    std::unique_ptr<Zarvo> session;
};

TEST_F(ReturnedOutcomeTest, EachFailingPathOfABuildGivesBackWhatItCameTo) {
    const ReturnedCase cases[] = {
        {"ABuildThatSucceeds", [this] { return LoadProbe(); }, OutcomeKind::Done, "", std::nullopt, false,
         ExitCode::Done, ""},
        {"ABuildThatFails",
         [this] {
             const ScopedEnvironment compiler("COMPILE_EXIT", "3");
             return LoadProbe();
         },
         OutcomeKind::BuildFailed, "", 3, false, ExitCode::BuildFailed, "BUILD FAILED (exit code 3)"},
        {"ACancelledBuild",
         [this] {
             window.cancelBuild = true;
             return LoadProbe();
         },
         OutcomeKind::BuildCancelled, "", std::nullopt, false, ExitCode::BuildFailed, "BUILD CANCELLED"},
        {"ABuildForNoController", [this] { return CompileMacroFor(window, nullptr, wxFileName((root / "probe.c").string())); },
         OutcomeKind::NoResponse, "", BuildNotPrepared, true, ExitCode::NoResponse, "No Controller Selected"},
        {"ABuildFolderThatIsAFile",
         [this] {
             fs::remove_all(BuildFolder());
             std::ofstream(BuildFolder()) << "not a folder";
             return LoadProbe();
         },
         OutcomeKind::FileError, "pic32procdefs.ld", BuildNotPrepared, true, ExitCode::FileError,
         "Error opening file to write: "},
        {"ABuildScriptThatIsAFolder",
         [this] {
             fs::create_directories(BuildFolder() / "build.bat");
             return LoadProbe();
         },
         OutcomeKind::BuildFailed, "", BuildNotPrepared, false, ExitCode::BuildFailed, "BUILD FAILED (exit code -1)"},
        {"ASourceNameTheScriptCannotCarry",
         [this] { return session->Load(Source("say \"hi\".c", "int Macro(void) { return 0; }\n")); },
         OutcomeKind::BuildFailed, "", BuildNotPrepared, false, ExitCode::BuildFailed, "BUILD FAILED (exit code -1)"},
    };
    for (const ReturnedCase& row : cases) {
        SCOPED_TRACE(row.name);
        FreshBuildFolder();
        window.cancelBuild = false;
        Check(row);
    }
}

// What a full disk refuses: the build's linker script, and an upload's file.
TEST_F(ReturnedOutcomeTest, AFullDiskIsAFileErrorNamingTheFile) {
    FullDisk disk(root / "disk");
    ZARVO_SKIP_WITHOUT_FULL_DISK(disk);
    FreshBuildFolder();
    ASSERT_TRUE(session->Download(Source("macro.hnc", "ZARVO+_+_+MACRO" + std::string(600, 'x'))).Done());
    fs::create_directories(disk.Folder() / "data" / "Zarvo");
    disk.Fill();
    const ReturnedCase cases[] = {
        {"TheLinkerScript",
         [&] {
             userDataDir = (disk.Folder() / "data").string();
             return LoadProbe();
         },
         OutcomeKind::FileError, "pic32procdefs.ld", BuildNotPrepared, true, ExitCode::FileError,
         "Error writing file pic32procdefs.ld (No space left on device): "},
        {"AnUploadedFile", [&] { return session->Upload(wxFileName((disk.Folder() / "back.hnc").string())); },
         OutcomeKind::FileError, "back.hnc", std::nullopt, true, ExitCode::FileError,
         "Error writing file back.hnc (No space left on device): "},
    };
    for (const ReturnedCase& row : cases) {
        SCOPED_TRACE(row.name);
        Check(row);
    }
}

}  // namespace
