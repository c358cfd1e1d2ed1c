#include "support/gui_main_frame_fixture.h"

#include "controller/connect_controller.h"
#include "controller/zarvo.h"
#include "macro_build/build_folder.h"
#include "support/gui_testing.h"

void MainFrameFixture::SetUp() {
    dataFolder = std::make_unique<TemporaryFolder>();
    frame = new MainFrame(nullptr);
    userDataDir = wxString(dataFolder->Path().string());
    frame->Show();
    mainFrame = frame;
    PumpEvents(50);
}

void MainFrameFixture::TearDown() {
    mainFrame = nullptr;
    currentController.reset();
    // A test that closed the window leaves nothing to destroy.
    if (frame) frame->Destroy();
    PumpEvents(20);
    userDataDir.clear();
    dataFolder.reset();
}

void MainFrameFixture::ShowOutputPage() {
    frame->notebook->SetSelection(1);
    PumpEvents(50);  // the toolkit restyles what it just made
}

void ConnectTo(const char* address) { ASSERT_TRUE(ConnectController(mainFrame->Seam(), address, address).Done()); }
