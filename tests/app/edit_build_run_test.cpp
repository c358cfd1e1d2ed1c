// The window's edit-build-run loop from the keyboard, with the stand-in
// toolchain and a simulated controller that runs the macro: Build only
// downloads nothing, Run after download starts the verified macro and is
// remembered, and a C source whose first build failed stays the file that F5
// builds again and that the watch offers.
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <string>

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/menu.h>

#include "app/file_dialog_filter.h"
#include "app/main_frame.h"
#include "app/settings_file.h"
#include "controller/zarvo.h"
#include "macro_build/build_folder.h"
#include "sim_server.h"
#include "support/gui_main_frame_fixture.h"
#include "support/gui_testing.h"
#include "support/scoped_environment.h"
#include "support/started_simulator.h"
#include "support/temporary_folder.h"
#include "support/toolchain_kit_install.h"
#include "transfer/macro_image.h"

namespace fs = std::filesystem;

namespace {

const wxString MainTitle = "Ardel Macro Loader (v2.51)";
const char* const BrokenMacro = "int Macro(void) { return undeclared_value; }\n";

class EditBuildRunTest : public MainFrameFixture {
protected:
    void SetUp() override {
        // The window reads its settings from the data folder as it is made.
        ASSERT_NO_FATAL_FAILURE(InstallToolchainKit(data, folder.Path() / "pic32", folder.Path()));
        MainFrameFixture::SetUp();
        // The data folder the window read its settings from, with the kit in it.
        userDataDir = data.string();
        simulator = StartSimulator("127.0.0.1");
        ConnectTo("127.0.0.1");
        downloadedFilePath.clear();
        // A build finds the kit's headers from the working folder.
        fs::current_path(folder.Path());
    }
    void TearDown() override {
        // The file goes with the folder; the watch must not offer it to the next test.
        downloadedFilePath.clear();
        fs::current_path(startFolder);
        MainFrameFixture::TearDown();
        simulator.reset();
    }

    fs::path Counter() const {
        const fs::path source = folder.Path() / "counter.c";
        if (!fs::exists(source)) fs::copy_file(kit / "examples" / "counter.c", source);
        return source;
    }
    std::size_t StoredWords() {
        std::size_t words = 0;
        simulator->Locked([&](ControllerSimulator& controller) { words = controller.Stored().words.size(); });
        return words;
    }
    bool SimulatorRuns() {
        bool running = false;
        simulator->Locked([&](ControllerSimulator& controller) { running = controller.Running(); });
        return running;
    }
    wxString BuildPane() const { return frame->buildReport->GetValue(); }
    wxString DownloadVerdict() const { return frame->downloadVerdict->GetLabel(); }
    int MenuItem(const char* label) const { return frame->GetMenuBar()->FindMenuItem("Macro", label); }
    wxString DownloadFilter() const { return ToolkitFileFilter(currentController->fileWildcard); }

    // Presses the keys and lets the window work until the condition holds.
    void Press(const std::string& keys, const std::function<bool()>& done) {
        PressKeys(MainTitle, keys);
        EXPECT_TRUE(PumpUntil(done, 60000)) << keys << "\n" << BuildPane();
    }
    bool DownloadedAndVerified() const { return DownloadVerdict().StartsWith("Downloaded and verified\n"); }

    // The words under the program box after a download, with the image's length.
    void ExpectDownloadedAndVerified() {
        const std::string status = DownloadVerdict().utf8_string();
        std::smatch parts;
        ASSERT_TRUE(std::regex_match(status, parts, std::regex(R"(Downloaded and verified\n(\d+) bytes in \d+\.\d s)")))
            << status;
        EXPECT_EQ(std::stoul(parts[1]), macroImageLength);
        EXPECT_EQ(StoredWords(), macroImageLength / 2);
    }

    TemporaryFolder folder{"zarvo-edit-build-run"};
    const fs::path kit = fs::path(ZARVO_SOURCE_DIR) / "tools" / "pic32-toolchain";
    const fs::path data = folder.Path() / "data";
    ScopedEnvironment dataFolder{"ZARVO_DATA_DIR", data.string()};
    // zarvo-cmd beside the test program runs the script.
    ScopedEnvironment noComSpec{"ComSpec", std::nullopt};
    std::unique_ptr<SimServer> simulator;
    const fs::path startFolder = fs::current_path();
};

TEST_F(EditBuildRunTest, BuildOnlyBuildsAndReportsTheMemoryButDownloadsNothing) {
    const auto pressCtrlB = [&] {
        Press("ctrl+b", [&] { return BuildPane().Contains("BUILD SUCCESS"); });
    };
    wxTEST_DIALOG(pressCtrlB(), ExpectFileDialog(ToolkitFileFilter("C Macro (*.c)|*.c|All Files (*.*)|*.*||"),
                                                 wxFD_OPEN, Counter().string()));
    const wxString pane = BuildPane();
    EXPECT_TRUE(pane.StartsWith("--------Compiling [counter.c] (")) << pane;
    EXPECT_TRUE(std::regex_search(pane.utf8_string(),
                                  std::regex(R"(\nProgram memory: \d+ of 24576 bytes used \(\d+\.\d %\)\n)"
                                             R"(Data memory: \d+ of 8192 bytes used \(\d+\.\d %\)\n\nBUILD SUCCESS)")))
        << pane;
    EXPECT_EQ(frame->notebook->GetSelection(), 0);
    // Nothing went down the wire and nothing was loaded for the watch.
    PumpEvents(300);
    EXPECT_EQ(StoredWords(), 0u);
    EXPECT_TRUE(downloadedFilePath.empty());
    EXPECT_TRUE(DownloadVerdict().empty()) << DownloadVerdict();

    // Ctrl+B again builds the same source without asking.
    frame->buildReport->Clear();
    Press("ctrl+b", [&] { return BuildPane().Contains("BUILD SUCCESS"); });
    EXPECT_EQ(StoredWords(), 0u);
}

TEST_F(EditBuildRunTest, RunAfterDownloadStartsTheVerifiedMacroAndIsRemembered) {
    const int runAfter = MenuItem("Run after download");
    ASSERT_NE(runAfter, wxNOT_FOUND);
    EXPECT_FALSE(frame->GetMenuBar()->IsChecked(runAfter));
    // As a click on the check item: the menu checks it, then tells the window.
    frame->GetMenuBar()->Check(runAfter, true);
    wxCommandEvent checked(wxEVT_MENU, runAfter);
    checked.SetInt(1);
    frame->ProcessWindowEvent(checked);
    EXPECT_TRUE(frame->RunsAfterDownload());
    EXPECT_TRUE(SettingsFile().Values().ReadBool("Macro/RunAfterDownload", false));

    const auto pressCtrlO = [&] { Press("ctrl+o", [&] { return SimulatorRuns(); }); };
    wxTEST_DIALOG(pressCtrlO(), ExpectFileDialog(DownloadFilter(), wxFD_OPEN, Counter().string()));
    EXPECT_TRUE(SimulatorRuns());
    ExpectDownloadedAndVerified();
    EXPECT_TRUE(BuildPane().Contains("\nProgram memory: ")) << BuildPane();
    // The Run button's way: the macro's texts show.
    EXPECT_EQ(frame->notebook->GetSelection(), 1);
    EXPECT_TRUE(PumpUntil([&] { return frame->runButton->GetLabel() == "Stop"; }));

    // A new window of the next run starts with it checked.
    frame->Destroy();
    PumpEvents(100);
    frame = new MainFrame(nullptr);
    frame->Show();
    mainFrame = frame;
    PumpEvents(50);
    EXPECT_TRUE(frame->GetMenuBar()->IsChecked(runAfter));
    EXPECT_TRUE(frame->RunsAfterDownload());
}

TEST_F(EditBuildRunTest, AFirstBuildThatFailedIsBuiltAgainByF5AndWatched) {
    const fs::path source = folder.Path() / "probe.c";
    std::ofstream(source) << BrokenMacro;
    const auto pressCtrlO = [&] { Press("ctrl+o", [&] { return BuildPane().Contains("BUILD FAILED"); }); };
    wxTEST_DIALOG(pressCtrlO(), ExpectFileDialog(DownloadFilter(), wxFD_OPEN, source.string()));
    EXPECT_TRUE(BuildPane().Contains("undeclared_value")) << BuildPane();
    // A failed build reports no memory use and downloads nothing.
    EXPECT_FALSE(BuildPane().Contains("memory")) << BuildPane();
    EXPECT_EQ(StoredWords(), 0u);
    EXPECT_TRUE(DownloadVerdict().empty()) << DownloadVerdict();
    EXPECT_EQ(downloadedFilePath, source.string());

    // The user mends the source and saves it: the watch offers it.
    fs::copy_file(Counter(), source, fs::copy_options::overwrite_existing);
    const wxDateTime later = ModificationTime(source.string()) + wxTimeSpan::Seconds(10);
    ASSERT_TRUE(wxFileName(source.string()).SetTimes(nullptr, &later, nullptr));
    wxTEST_DIALOG(PumpEvents(400),
                  ExpectMessage(wxString("Downloaded File is changed.  Do you like to download the new version?") +
                                    "\n\n" + source.string(),
                                wxYES_NO | wxICON_EXCLAMATION, wxID_NO));
    EXPECT_EQ(StoredWords(), 0u);

    // F5 builds the same source again, with no file dialog, and downloads it.
    frame->buildReport->Clear();
    Press("F5", [&] { return DownloadedAndVerified(); });
    EXPECT_TRUE(BuildPane().StartsWith("--------Compiling [probe.c] (")) << BuildPane();
    EXPECT_TRUE(BuildPane().Contains("BUILD SUCCESS")) << BuildPane();
    ExpectDownloadedAndVerified();
    // Run after download is off: the macro stays stopped.
    PumpEvents(300);
    EXPECT_FALSE(SimulatorRuns());
}

}  // namespace
