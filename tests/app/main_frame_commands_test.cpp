// The buttons of the main window: what each asks of the user and of the
// connected controller, seen from the window and from a peer on loopback
// that plays the controller.
#include <gtest/gtest.h>

#include "app/file_dialog_filter.h"
#include "app/main_frame.h"
#include "controller/connect_controller.h"
#include "link/byte_order.h"
#include "link/protocol.h"
#include "controller/zarvo.h"
#include "support/gui_main_frame_fixture.h"
#include "support/gui_testing.h"
#include "support/peer_socket.h"

namespace {

const wxString NoController = "IP Address not available.\nPlease Click on 'Connect' to find IP address";
const wxString UploadFilter = "Macro (*.bas)|*.bas|All Files (*.*)|*.*||";

class MainFrameCommandsTest : public MainFrameFixture {
protected:
    void Click(wxButton* button) {
        wxCommandEvent click(wxEVT_BUTTON, button->GetId());
        click.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(click);
    }

    // A controller on loopback, as the device list leaves it after a choice.
    void Connect() {
        ASSERT_TRUE(ConnectController("127.0.0.1", "127.0.0.1").Done());
    }

    // The message types the controller received, leaving out the status polls.
    std::vector<std::uint32_t> RequestsReceived() {
        std::vector<std::uint32_t> types;
        for (const Bytes& datagram : peer.Drain())
            if (datagram.size() >= 8 && GetU32(&datagram[4]) != StatusQuery) types.push_back(GetU32(&datagram[4]));
        return types;
    }

    PeerSocket peer;
};

TEST_F(MainFrameCommandsTest, WithoutAControllerTransfersAskForConnectAndTheRestDoNothing) {
    wxTEST_DIALOG(Click(frame->Button5), ExpectMessage(NoController, wxOK | wxICON_EXCLAMATION));
    wxTEST_DIALOG(Click(frame->Button7), ExpectMessage(NoController, wxOK | wxICON_ERROR));
    frame->StaticText4->SetLabel("kept");
    for (wxButton* button : {frame->Button3, frame->Button4, frame->Button6}) Click(button);
    EXPECT_EQ(frame->Notebook1->GetSelection(), 0) << "Run without a controller leaves the page";
    EXPECT_EQ(frame->StaticText4->GetLabel(), "kept") << "Verify without a controller does nothing";
}

TEST_F(MainFrameCommandsTest, DownloadOffersTheControllersFilterAndACancelSendsNothing) {
    Connect();
    frame->StaticText4->SetLabel("kept");
    wxTEST_DIALOG(Click(frame->Button5),
                  ExpectFileDialog(ToolkitFileFilter(currentController->fileWildcard), wxFD_OPEN));
    EXPECT_TRUE(RequestsReceived().empty());
    EXPECT_EQ(frame->StaticText4->GetLabel(), "kept");
}

TEST_F(MainFrameCommandsTest, TheDownloadDialogComesWithTheFirstDownloadAndStays) {
    // No file chooser while the window idles: GTK's keeps watching the mounts.
    EXPECT_EQ(frame->downloadDialog, nullptr);
    Connect();
    wxTEST_DIALOG(Click(frame->Button5),
                  ExpectFileDialog(ToolkitFileFilter(currentController->fileWildcard), wxFD_OPEN));
    wxFileDialog* const first = frame->downloadDialog;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetMessage(), "Select file");
    EXPECT_EQ(first->GetDirectory(), "");
    EXPECT_TRUE(first->HasFlag(wxFD_OPEN));
    EXPECT_FALSE(first->HasFlag(wxFD_MULTIPLE));
    // The same dialog again, so the folder the user went to stays.
    wxTEST_DIALOG(Click(frame->Button5),
                  ExpectFileDialog(ToolkitFileFilter(currentController->fileWildcard), wxFD_OPEN));
    EXPECT_EQ(frame->downloadDialog, first);
}

TEST_F(MainFrameCommandsTest, UploadOffersMacroAndAllFilesAsksBeforeReplacingAndACancelSendsNothing) {
    Connect();
    wxTEST_DIALOG(Click(frame->Button7),
                  ExpectFileDialog(ToolkitFileFilter(UploadFilter), wxFD_SAVE | wxFD_OVERWRITE_PROMPT));
    EXPECT_TRUE(RequestsReceived().empty());
}

TEST_F(MainFrameCommandsTest, RunShowsTheOutputPageAndStartsOrStopsByTheRunningFlag) {
    Connect();
    Click(frame->Button3);
    EXPECT_EQ(frame->Notebook1->GetSelection(), 1);
    currentController->macroRunning = true;
    frame->Notebook1->SetSelection(0);
    Click(frame->Button3);
    EXPECT_EQ(frame->Notebook1->GetSelection(), 1);
    EXPECT_EQ(RequestsReceived(), (std::vector<std::uint32_t>{StartMacro, StopMacro}));
}

TEST_F(MainFrameCommandsTest, AutorunSwitchesTheControllersSetting) {
    Connect();
    Click(frame->Button4);
    EXPECT_EQ(RequestsReceived(), std::vector<std::uint32_t>{SetAutorun});
}

TEST_F(MainFrameCommandsTest, ClearEmptiesOnlyThePaneOfThePageOnShow) {
    ShowOutputPage();
    frame->RichTextCtrl1->WriteText("build report");
    frame->TextCtrl1->AppendText("macro says hello");
    frame->registerBoxes[0]->ChangeValue("42");

    frame->Notebook1->SetSelection(0);
    Click(frame->Button1);
    EXPECT_TRUE(frame->RichTextCtrl1->IsEmpty());
    EXPECT_EQ(frame->TextCtrl1->GetValue(), "macro says hello");

    frame->RichTextCtrl1->WriteText("build report");
    frame->Notebook1->SetSelection(1);
    Click(frame->Button1);
    EXPECT_EQ(frame->TextCtrl1->GetValue(), "");
    EXPECT_EQ(frame->RichTextCtrl1->GetValue(), "build report");
    EXPECT_EQ(frame->registerBoxes[0]->GetValue(), "42");
}

TEST(FileDialogFilter, MatchesEveryCaseAndFilesWithoutADotAndDropsTheEmptyEntry) {
    EXPECT_EQ(CaseAndDotTolerantFilter("Zarvo Macro|*.bas;*.c;*.hnc|All Files (*.*)|*.*||"),
              "Zarvo Macro|*.bas;*.BAS;*.c;*.C;*.hnc;*.HNC|All Files (*.*)|*");
    EXPECT_EQ(CaseAndDotTolerantFilter(UploadFilter), "Macro (*.bas)|*.bas;*.BAS|All Files (*.*)|*");
    EXPECT_EQ(CaseAndDotTolerantFilter("Images|*.HNC"), "Images|*.HNC");
}

}  // namespace
