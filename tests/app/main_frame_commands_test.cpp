// The buttons of the main window: what each asks of the user and of the
// connected controller, seen from the window and from a peer on loopback
// that plays the controller.
#include <gtest/gtest.h>

#include "app/file_dialog_filter.h"
#include "app/main_frame.h"
#include "controller/connect_controller.h"
#include "link/message.h"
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
        ASSERT_TRUE(ConnectController(frame->Seam(), "127.0.0.1", "127.0.0.1").Done());
    }

    // The message types the controller received, leaving out the status polls.
    std::vector<std::uint32_t> RequestsReceived() {
        std::vector<std::uint32_t> types;
        for (const Bytes& datagram : peer.Drain())
            if (datagram.size() >= MessageHeadSize && TypeOf(datagram) != StatusQuery) types.push_back(TypeOf(datagram));
        return types;
    }

    PeerSocket peer;
};

// A question of the core is the window's Yes/No box over the main window.
TEST_F(MainFrameCommandsTest, AQuestionIsAYesNoBoxOverTheWindow) {
    const Outcome ifNo(OutcomeKind::FileError, "\"macro.c\" already exists.\nDo you want to replace it?");
    for (const int answer : {wxID_YES, wxID_NO}) {
        bool yes = answer != wxID_YES;
        wxTEST_DIALOG(yes = frame->Seam().Ask(ifNo, ""),
                      ExpectMessage(ifNo.text, wxYES_NO | wxICON_QUESTION, answer, frame));
        EXPECT_EQ(yes, answer == wxID_YES);
    }
}

TEST_F(MainFrameCommandsTest, WithoutAControllerTransfersAskForConnectAndTheRestDoNothing) {
    wxTEST_DIALOG(Click(frame->downloadButton), ExpectMessage(NoController, wxOK | wxICON_EXCLAMATION));
    wxTEST_DIALOG(Click(frame->uploadButton), ExpectMessage(NoController, wxOK | wxICON_ERROR));
    frame->macroDescription->SetLabel("kept");
    for (wxButton* button : {frame->runButton, frame->autorunButton, frame->verifyButton}) Click(button);
    EXPECT_EQ(frame->notebook->GetSelection(), 0) << "Run without a controller leaves the page";
    EXPECT_EQ(frame->macroDescription->GetLabel(), "kept") << "Verify without a controller does nothing";
}

TEST_F(MainFrameCommandsTest, DownloadOffersTheControllersFilterAndACancelSendsNothing) {
    Connect();
    frame->macroDescription->SetLabel("kept");
    wxTEST_DIALOG(Click(frame->downloadButton),
                  ExpectFileDialog(ToolkitFileFilter(currentController->fileWildcard), wxFD_OPEN));
    EXPECT_TRUE(RequestsReceived().empty());
    EXPECT_EQ(frame->macroDescription->GetLabel(), "kept");
}

TEST_F(MainFrameCommandsTest, TheDownloadDialogComesWithTheFirstDownloadAndStays) {
    // No file chooser while the window idles: GTK's keeps watching the mounts.
    EXPECT_EQ(frame->downloadDialog, nullptr);
    Connect();
    wxTEST_DIALOG(Click(frame->downloadButton),
                  ExpectFileDialog(ToolkitFileFilter(currentController->fileWildcard), wxFD_OPEN));
    wxFileDialog* const first = frame->downloadDialog;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetMessage(), "Select file");
    EXPECT_EQ(first->GetDirectory(), "");
    EXPECT_TRUE(first->HasFlag(wxFD_OPEN));
    EXPECT_FALSE(first->HasFlag(wxFD_MULTIPLE));
    // The same dialog again, so the folder the user went to stays.
    wxTEST_DIALOG(Click(frame->downloadButton),
                  ExpectFileDialog(ToolkitFileFilter(currentController->fileWildcard), wxFD_OPEN));
    EXPECT_EQ(frame->downloadDialog, first);
}

TEST_F(MainFrameCommandsTest, UploadOffersMacroAndAllFilesAsksBeforeReplacingAndACancelSendsNothing) {
    Connect();
    wxTEST_DIALOG(Click(frame->uploadButton),
                  ExpectFileDialog(ToolkitFileFilter(UploadFilter), wxFD_SAVE | wxFD_OVERWRITE_PROMPT));
    EXPECT_TRUE(RequestsReceived().empty());
}

TEST_F(MainFrameCommandsTest, RunShowsTheOutputPageAndStartsOrStopsByTheRunningFlag) {
    Connect();
    Click(frame->runButton);
    EXPECT_EQ(frame->notebook->GetSelection(), 1);
    currentController->macroRunning = true;
    frame->notebook->SetSelection(0);
    Click(frame->runButton);
    EXPECT_EQ(frame->notebook->GetSelection(), 1);
    EXPECT_EQ(RequestsReceived(), (std::vector<std::uint32_t>{StartMacro, StopMacro}));
}

TEST_F(MainFrameCommandsTest, AutorunSwitchesTheControllersSetting) {
    Connect();
    Click(frame->autorunButton);
    EXPECT_EQ(RequestsReceived(), std::vector<std::uint32_t>{SetAutorun});
}

TEST_F(MainFrameCommandsTest, ClearEmptiesOnlyThePaneOfThePageOnShow) {
    ShowOutputPage();
    frame->buildReport->WriteText("build report");
    frame->outputText->AppendText("macro says hello");
    frame->registerBoxes[0]->ChangeValue("42");

    frame->notebook->SetSelection(0);
    Click(frame->clearButton);
    EXPECT_TRUE(frame->buildReport->IsEmpty());
    EXPECT_EQ(frame->outputText->GetValue(), "macro says hello");

    frame->buildReport->WriteText("build report");
    frame->notebook->SetSelection(1);
    Click(frame->clearButton);
    EXPECT_EQ(frame->outputText->GetValue(), "");
    EXPECT_EQ(frame->buildReport->GetValue(), "build report");
    EXPECT_EQ(frame->registerBoxes[0]->GetValue(), "42");
}

TEST(FileDialogFilter, MatchesEveryCaseAndFilesWithoutADotAndDropsTheEmptyEntry) {
    EXPECT_EQ(CaseAndDotTolerantFilter("Zarvo Macro|*.bas;*.c;*.hnc|All Files (*.*)|*.*||"),
              "Zarvo Macro|*.bas;*.BAS;*.c;*.C;*.hnc;*.HNC|All Files (*.*)|*");
    EXPECT_EQ(CaseAndDotTolerantFilter(UploadFilter), "Macro (*.bas)|*.bas;*.BAS|All Files (*.*)|*");
    EXPECT_EQ(CaseAndDotTolerantFilter("Images|*.HNC"), "Images|*.HNC");
}

}  // namespace
