// The main window from the keyboard, with keys pressed through the X server:
// the menu's shortcuts reach the commands the buttons run.
#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/file_dialog_filter.h"
#include "app/main_frame.h"
#include "controller/zarvo.h"
#include "sim_server.h"
#include "support/gui_main_frame_fixture.h"
#include "support/gui_testing.h"
#include "support/started_simulator.h"
#include "support/temporary_folder.h"
#include "transfer/macro_image.h"

namespace {

const wxString MainTitle = "Ardel Macro Loader (v2.51)";

class KeyboardTest : public MainFrameFixture {
protected:
    void SetUp() override {
        MainFrameFixture::SetUp();
        simulator = StartSimulator("127.0.0.1");
        ConnectTo("127.0.0.1");
        downloadedFilePath.clear();
    }
    void TearDown() override {
        // The file goes with the folder; the watch must not offer it to the next test.
        downloadedFilePath.clear();
        MainFrameFixture::TearDown();
        simulator.reset();
    }

    std::size_t StoredWords() {
        std::size_t words = 0;
        simulator->Locked([&](ControllerSimulator& controller) { words = controller.Stored().words.size(); });
        return words;
    }
    wxString DownloadFilter() const { return ToolkitFileFilter(currentController->fileWildcard); }

    std::unique_ptr<SimServer> simulator;
    TemporaryFolder folder{"zarvo-keyboard"};
};

TEST_F(KeyboardTest, CtrlOOpensSelectFile) {
    const auto press = [&] {
        PressKeys(MainTitle, "ctrl+o");
        EXPECT_TRUE(PumpUntil([&] { return frame->downloadDialog != nullptr; }));
    };
    wxTEST_DIALOG(press(), ExpectFileDialog(DownloadFilter(), wxFD_OPEN));
    ASSERT_NE(frame->downloadDialog, nullptr);
    EXPECT_EQ(frame->downloadDialog->GetMessage(), "Select file");
}

TEST_F(KeyboardTest, F5DownloadsTheLastFileAgain) {
    // Nothing downloaded yet: F5 asks for the file, as Download does.
    const auto pressF5 = [&] {
        PressKeys(MainTitle, "F5");
        EXPECT_TRUE(PumpUntil([&] { return frame->downloadDialog != nullptr; }));
    };
    const std::string image = folder.File("probe.hnc");
    std::ofstream(image, std::ios::binary) << "ZARVO+_+_+MACRO " << std::string(3000, 'x');
    wxTEST_DIALOG(pressF5(), ExpectFileDialog(DownloadFilter(), wxFD_OPEN, image));
    ASSERT_EQ(StoredWords(), macroImageLength / 2);

    // The controller loses its macro; F5 alone puts the same file back.
    simulator->Locked([](ControllerSimulator& controller) { controller.Store(StoredMacro()); });
    PressKeys(MainTitle, "F5");
    EXPECT_TRUE(PumpUntil([&] { return StoredWords() == macroImageLength / 2; }, 20000));
    EXPECT_EQ(downloadedFilePath, image);
}

}  // namespace
