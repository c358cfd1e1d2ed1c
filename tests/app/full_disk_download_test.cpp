// The window's Download of a C macro with the data folder on a full disk:
// the build files that cannot be written are shown in their boxes, the
// build ends, nothing is sent, and no half-written file is left.
#include <filesystem>

#include <gtest/gtest.h>

#include "app/main_frame.h"
#include "app/file_dialog_filter.h"
#include "controller/connect_controller.h"
#include "controller/zarvo.h"
#include "macro_build/build_folder.h"
#include "support/full_disk.h"
#include "support/gui_main_frame_fixture.h"
#include "support/gui_testing.h"
#include "support/started_simulator.h"
#include "support/temporary_folder.h"
#include "transfer/macro_image.h"

namespace fs = std::filesystem;

namespace {

// Each test gets its own disk under the temporary folder. The macro's source lies beside that
// disk, so filling the disk does not touch it.
class FullDiskDownloadTest : public MainFrameFixture {
protected:
    void SetUp() override {
        // This comes before the window is made, so a skipped test has no frame. googletest still
        // calls TearDown then, which is why TearDown checks frame first.
        ZARVO_SKIP_WITHOUT_FULL_DISK(disk);
        MainFrameFixture::SetUp();
        simulator = StartSimulator("127.0.0.1");
        fs::create_directories(disk.Folder() / "data" / "Zarvo");
        userDataDir = (disk.Folder() / "data").string();
        appDataPath.clear();
        fs::copy_file(fs::path(ZARVO_SOURCE_DIR) / "tools" / "pic32-toolchain" / "examples" / "counter.c", source);
        ASSERT_TRUE(ConnectController(frame->Seam(), "127.0.0.1", "127.0.0.1").Done());
        // Filled last, because the data folder made above needs room on the same disk.
        disk.Fill();
    }
    void TearDown() override {
        if (frame) MainFrameFixture::TearDown();
        // The folder goes with this test, so no path into it may be left for the next one.
        userDataDir.clear();
        appDataPath.clear();
    }

    // Declared before disk and source, whose initialisers use its path, and so destroyed after
    // them.
    TemporaryFolder folder{"zarvo-full-disk-window"};
    FullDisk disk{folder.Path() / "disk"};
    const fs::path source = folder.Path() / "counter.c";
    std::unique_ptr<SimServer> simulator;
};

TEST_F(FullDiskDownloadTest, ShowsTheBuildFilesThatCannotBeWrittenAndLeavesNoneOfThem) {
    const long errorBox = wxOK | wxICON_ERROR;
    wxCommandEvent download(wxEVT_BUTTON, frame->downloadButton->GetId());
    download.SetEventObject(frame->downloadButton);
    // ProcessEvent runs the handler before it returns, so both dialogs must come up within this
    // call, in the order listed.
    wxTEST_DIALOG(frame->downloadButton->GetEventHandler()->ProcessEvent(download),
                  ExpectFileDialog(ToolkitFileFilter(currentController->fileWildcard), wxFD_OPEN, source.string()),
                  ExpectMessage("Error writing file pic32procdefs.ld (No space left on device)", errorBox));
    const wxString pane = frame->buildReport->GetValue();
    EXPECT_TRUE(pane.Contains("NOTE: The Mem Specs are not kept: ")) << pane;
    EXPECT_TRUE(pane.Contains("\nBUILD FAILED")) << pane;
    EXPECT_EQ(macroImageLength, 0u) << "nothing was loaded, so nothing went down";
    // Folders may stay, and so may data/build.lock; another regular file fails the test even when
    // it is empty.
    for (const std::string& entry : disk.Entries())
        EXPECT_FALSE(fs::is_regular_file(disk.Folder() / entry) && entry != "data/build.lock") << entry;
}

}  // namespace
