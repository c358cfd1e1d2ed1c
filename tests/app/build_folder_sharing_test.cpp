// The window and zarvo build in one data folder: each build holds the build
// folder until its image is read, so neither takes the other's build.bat,
// obj/ or image. The window waits for the folder with its timers running,
// says so in the Build page, and its Cancel ends the wait.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <wx/timer.h>

#include "app/build_progress_dialog.h"
#include "app/main_frame.h"
#include "controller/connect_controller.h"
#include "controller/zarvo.h"
#include "macro_build/build_folder.h"
#include "platform/file_lock.h"
#include "sim_server.h"
#include "support/child_process.h"
#include "support/gui_main_frame_fixture.h"
#include "support/gui_testing.h"
#include "support/scoped_environment.h"
#include "support/started_simulator.h"
#include "support/temporary_folder.h"
#include "support/toolchain_kit_install.h"
#include "transfer/macro_image.h"

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// Counts the window's timer ticks while it lives.
class TickCounter : public wxEvtHandler {
public:
    TickCounter() : timer_(this) {
        Bind(wxEVT_TIMER, [this](wxTimerEvent&) { ++ticks; });
        timer_.Start(30);
    }
    int ticks = 0;

private:
    wxTimer timer_;
};

class BuildFolderSharingTest : public MainFrameFixture {
protected:
    void SetUp() override {
        MainFrameFixture::SetUp();
        simulator = StartSimulator("127.0.0.1");
        data = folder.Path() / "data";
        userDataDir = data.string();
        appDataPath.clear();
        const fs::path kit = fs::path(ZARVO_SOURCE_DIR) / "tools" / "pic32-toolchain";
        ASSERT_NO_FATAL_FAILURE(InstallToolchainKit(data, folder.Path() / "pic32", folder.Path()));
        // Two sources of one name: without the lock their images would meet in obj/macro.hnc.
        for (const char* side : {"window", "zarvo"}) fs::create_directories(folder.Path() / side);
        fs::copy_file(kit / "examples" / "counter.c", WindowSource());
        fs::copy_file(kit / "examples" / "ramp.c", ZarvoSource());
        ASSERT_TRUE(ConnectController(frame->Seam(), "127.0.0.1", "127.0.0.1").Done());
        // A build finds the kit's headers from the working folder, as zarvo's does.
        fs::current_path(folder.Path());
    }
    void TearDown() override {
        fs::current_path(startFolder);
        MainFrameFixture::TearDown();
        userDataDir.clear();
        appDataPath.clear();
    }

    fs::path WindowSource() const { return folder.Path() / "window" / "macro.c"; }
    fs::path ZarvoSource() const { return folder.Path() / "zarvo" / "macro.c"; }

    // `zarvo build` of the source in the same data folder, as a user runs it.
    CapturedRun ZarvoBuild(const fs::path& source) const {
        return RunCapturingOutput({std::string(ZARVO_BIN_DIR) + "/zarvo", "build", source.string(), "127.0.0.1"},
                                  {"ZARVO_DATA_DIR=" + data.string(), std::string("PATH=") + std::getenv("PATH"),
                                   "HOME=" + folder.Path().string()},
                                  folder.Path(), folder.Path());
    }

    // The compiled image as the window loaded it: the image ends where its
    // end-of-code byte (0xFF) was added.
    std::string WindowImage(std::size_t bytes) const {
        return std::string(reinterpret_cast<const char*>(macroImage.bytes.data()), bytes);
    }

    wxString BuildPane() const { return frame->buildReport->GetValue(); }

    std::unique_ptr<SimServer> simulator;
    TemporaryFolder folder{"zarvo-shared-build"};
    // zarvo-cmd beside the test program runs the script.
    ScopedEnvironment noComSpec{"ComSpec", std::nullopt};
    fs::path data;
    const fs::path startFolder = fs::current_path();
};

TEST_F(BuildFolderSharingTest, AWindowBuildAndAZarvoBuildAtOnceEachEndWithTheirOwnImage) {
    CapturedRun zarvo;
    std::thread other([&] { zarvo = ZarvoBuild(ZarvoSource()); });
    const bool loaded = currentController->LoadMacroFile(WindowSource().string());
    const std::size_t windowLength = macroImageLength;
    std::string windowImage = WindowImage(windowLength);
    other.join();

    ASSERT_TRUE(loaded) << BuildPane();
    EXPECT_TRUE(BuildPane().Strip(wxString::trailing).EndsWith("\nBUILD SUCCESS")) << BuildPane();
    EXPECT_EQ(zarvo.exitCode, 0) << zarvo.output << zarvo.errors;
    EXPECT_NE(zarvo.output.find("BUILD SUCCESS"), std::string::npos) << zarvo.output;

    // Each image is the one its own source gives when built alone.
    const std::string zarvoImage = ReadAll(folder.Path() / "zarvo" / "macro.hnc");
    const CapturedRun alone = ZarvoBuild(WindowSource());
    ASSERT_EQ(alone.exitCode, 0) << alone.output << alone.errors;
    const std::string windowAlone = ReadAll(folder.Path() / "window" / "macro.hnc");
    ASSERT_FALSE(windowAlone.empty());
    ASSERT_GE(windowImage.size(), windowAlone.size());
    EXPECT_EQ(windowImage.substr(0, windowAlone.size()), windowAlone) << "the window loaded another build's image";
    fs::remove(folder.Path() / "zarvo" / "macro.hnc");
    ASSERT_EQ(ZarvoBuild(ZarvoSource()).exitCode, 0);
    EXPECT_EQ(zarvoImage, ReadAll(folder.Path() / "zarvo" / "macro.hnc")) << "zarvo copied another build's image";
    EXPECT_NE(zarvoImage, windowAlone) << "the two sources must give different images";
}

TEST_F(BuildFolderSharingTest, TheWindowWaitsAliveForTheFolderAndBuildsOnceItIsFree) {
    auto held = std::make_unique<platform::FileLock>(userDataDir.ToStdString() + "/build.lock");
    ASSERT_TRUE(held->IsHeld());
    const TickCounter timer;
    bool waitShown = false;
    int ticksWhileWaiting = 0;
    wxTimer release;
    release.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        waitShown = BuildPane().Contains("Waiting for another build in this data folder to finish...");
        ticksWhileWaiting = timer.ticks;
        held.reset();
    });
    release.StartOnce(1500);
    ASSERT_TRUE(currentController->LoadMacroFile(WindowSource().string())) << BuildPane();
    EXPECT_TRUE(waitShown) << BuildPane();
    EXPECT_GE(ticksWhileWaiting, 10) << "the window's timers stood still while it waited";
    EXPECT_TRUE(BuildPane().Strip(wxString::trailing).EndsWith("\nBUILD SUCCESS")) << BuildPane();
}

TEST_F(BuildFolderSharingTest, CancelEndsTheWaitForTheFolder) {
    const platform::FileLock held(userDataDir.ToStdString() + "/build.lock");
    ASSERT_TRUE(held.IsHeld());
    wxTimer cancel;
    cancel.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        auto* progress = dynamic_cast<BuildProgressDialog*>(wxWindow::FindWindowByName("BuildProgress"));
        ASSERT_NE(progress, nullptr) << "no Cancel offered while the window waits";
        wxCommandEvent click(wxEVT_BUTTON, BuildProgressDialog::ID_CANCELBUTTON);
        progress->GetEventHandler()->ProcessEvent(click);
    });
    cancel.StartOnce(800);
    EXPECT_FALSE(currentController->LoadMacroFile(WindowSource().string()));
    const wxString pane = BuildPane().Strip(wxString::trailing);
    EXPECT_TRUE(pane.Contains("Waiting for another build in this data folder to finish...")) << pane;
    EXPECT_TRUE(pane.EndsWith("\nBUILD CANCELLED")) << pane;
    EXPECT_FALSE(fs::exists(data / "Zarvo" / "obj" / "macro.hnc")) << "a cancelled wait built all the same";
}

}  // namespace
