// The downloaded-file watch inside the status ticks of a real main window:
// when the downloaded file changes on disk, one prompt, then a faster timer.
#include <gtest/gtest.h>
#include <wx/file.h>
#include <wx/filename.h>

#include "app/main_frame.h"
#include "controller/connect_controller.h"
#include "link/message.h"
#include "link/protocol.h"
#include "controller/zarvo.h"
#include "support/gui_main_frame_fixture.h"
#include "support/gui_testing.h"
#include "support/peer_socket.h"
#include "transfer/macro_image.h"
#include "transfer/transfer_in_progress.h"

namespace {

const wxString PromptText = "Downloaded File is changed.  Do you like to download the new version?";

class FileWatchTest : public MainFrameFixture {
protected:
    void SetUp() override {
        MainFrameFixture::SetUp();
        path = wxFileName::CreateTempFileName("zarvo-watch");
        Write("ZARVO+_+_+MACRO image");
        downloadedFilePath = std::string(path.mb_str());
        downloadedFileTime = ModificationTime(path);
        ASSERT_TRUE(ConnectController(frame->Seam(), "127.0.0.1", "127.0.0.1").Done());
    }

    void TearDown() override {
        downloadedFilePath.clear();
        wxRemoveFile(path);
        MainFrameFixture::TearDown();
    }

    // The prompt names the file that changed, on a line of its own.
    wxString Prompt() const { return PromptText + "\n\n" + path; }

    void Write(const char* text) { ASSERT_TRUE(wxFile(path, wxFile::write).Write(wxString(text))); }

    // Saving the file again: a new modification time.
    void Touch(int secondsLater) {
        const wxDateTime later = ModificationTime(path) + wxTimeSpan::Seconds(secondsLater);
        ASSERT_TRUE(wxFileName(path).SetTimes(nullptr, &later, nullptr));
    }

    // Enough ticks for the watch to run several times.
    void Ticks() { PumpEvents(400); }

    wxString path;
    PeerSocket peer;  // the controller's address; takes the status polls
};

TEST_F(FileWatchTest, ASavedFileBringsThePromptOnceAndThenTheTimerRunsTwiceAsOften) {
    Ticks();  // unchanged: no prompt
    EXPECT_EQ(frame->statusTimer.GetInterval(), 100);
    Touch(10);
    wxTEST_DIALOG(Ticks(), ExpectMessage(Prompt(), wxYES_NO | wxICON_EXCLAMATION, wxID_NO));
    EXPECT_EQ(frame->statusTimer.GetInterval(), 50);
    EXPECT_TRUE(frame->statusTimer.IsRunning());
    Ticks();  // No: not offered again for the same save
    Touch(20);
    wxTEST_DIALOG(Ticks(), ExpectMessage(Prompt(), wxYES_NO | wxICON_EXCLAMATION, wxID_NO));
}

TEST_F(FileWatchTest, ADeletedFileBringsThePromptOnce) {
    ASSERT_TRUE(wxRemoveFile(path));
    wxTEST_DIALOG(Ticks(), ExpectMessage(Prompt(), wxYES_NO | wxICON_EXCLAMATION, wxID_NO));
    Ticks();
    Write("ZARVO+_+_+MACRO again");  // readable again: a change again
    wxTEST_DIALOG(Ticks(), ExpectMessage(Prompt(), wxYES_NO | wxICON_EXCLAMATION, wxID_NO));
}

TEST_F(FileWatchTest, YesDownloadsTheFileWithoutAFileDialog) {
    Touch(10);
    frame->macroDescription->SetLabel("old description");
    wxTEST_DIALOG(Ticks(), ExpectMessage(Prompt(), wxYES_NO | wxICON_EXCLAMATION, wxID_YES),
                  // the toolkit gives a box without an icon of its own the information icon
                  ExpectMessage("No Response from Device. Please try again", wxOK | wxICON_INFORMATION));
    bool announced = false;
    for (const Bytes& datagram : peer.Drain())
        if (TypeOf(datagram) == DownloadStart) announced = true;
    EXPECT_TRUE(announced) << "the download announced the image to the controller";
    EXPECT_EQ(frame->macroDescription->GetLabel(), "");
}

TEST_F(FileWatchTest, NothingIsWatchedWithoutAControllerBeforeADownloadOrDuringATransfer) {
    Touch(10);
    currentController.reset();
    Ticks();
    currentController = std::make_unique<Zarvo>(frame->Seam());
    downloadedFilePath.clear();
    Ticks();
    downloadedFilePath = std::string(path.mb_str());
    {
        const TransferGuard running;
        Ticks();
    }
    EXPECT_EQ(frame->statusTimer.GetInterval(), 100) << "no prompt has been shown";
    wxTEST_DIALOG(Ticks(), ExpectMessage(Prompt(), wxYES_NO | wxICON_EXCLAMATION, wxID_NO));
}

}  // namespace
