// The Connect command: the device list window opens by itself after its
// first scan, and a choice shows the controller in the main window.
#include <gtest/gtest.h>

#include <memory>

#include "app/device_list_frame.h"
#include "controller/zarvo.h"
#include "discovery/discover_devices.h"
#include "support/discover_answerer.h"
#include "support/scoped_environment.h"
#include "support/gui_device_list_driver.h"
#include "support/gui_main_frame_fixture.h"
#include "support/gui_testing.h"
#include "support/started_simulator.h"

namespace {

class ConnectCommandTest : public MainFrameFixture {
protected:
    void SetUp() override {
        MainFrameFixture::SetUp();
        simulator = StartSimulator("127.0.0.2");
        frame->macroDescription->SetLabel("Device Macro: before");
        ShowOutputPage();
        frame->outputText->SetValue("output before");
    }

    // As start-up runs it: directly, with an empty command event.
    void Connect() {
        // The event has no type, id or source object, so the handler must work without reading
        // them.
        wxCommandEvent connect(wxEVT_NULL, 0);
        frame->OnConnectClick(connect);
    }

    static bool Choose(DeviceListFrame& window) {
        window.deviceTable->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        wxCommandEvent click(wxEVT_BUTTON, window.okButton->GetId());
        window.okButton->Command(click);
        return true;
    }

    std::unique_ptr<SimServer> simulator;
};

TEST_F(ConnectCommandTest, OpensTheWindowAfterItsFirstScanAndShowsTheChosenDevice) {
    bool shownWithRows = false;
    WhenDeviceListOpens({[&](DeviceListFrame& window) {
                             shownWithRows = window.IsShown() && window.GetParent() == frame &&
                                             window.deviceTable->GetItemCount() == 1;
                             return true;
                         },
                         Choose});
    Connect();
    EXPECT_TRUE(shownWithRows);
    ASSERT_TRUE(currentController);
    EXPECT_EQ(frame->deviceText->GetLabel(), "IP: 127.0.0.2\nSerial: 1E240\nHardware: 0102");
    EXPECT_EQ(frame->outputText->GetValue(), "");
    EXPECT_EQ(frame->macroDescription->GetLabel(), "");
}

TEST_F(ConnectCommandTest, TheConnectButtonRunsIt) {
    WhenDeviceListOpens({Choose});
    wxCommandEvent click(wxEVT_BUTTON, MainFrame::ID_BUTTON2);
    frame->connectButton->Command(click);
    EXPECT_EQ(frame->deviceText->GetLabel(), "IP: 127.0.0.2\nSerial: 1E240\nHardware: 0102");
}

TEST_F(ConnectCommandTest, LeavingWithoutAChoiceOnlyEmptiesTheMacroText) {
    const auto cancel = [](DeviceListFrame& window) {
        wxCommandEvent click(wxEVT_BUTTON, window.cancelButton->GetId());
        window.cancelButton->Command(click);
        return true;
    };
    const auto close = [](DeviceListFrame& window) { return window.Close(); };
    for (const DeviceListStep& leave : {DeviceListStep(cancel), DeviceListStep(close)}) {
        frame->macroDescription->SetLabel("Device Macro: before");
        WhenDeviceListOpens({leave});
        Connect();
        EXPECT_FALSE(currentController);
        EXPECT_EQ(frame->deviceText->GetLabel(), "No Device");
        EXPECT_EQ(frame->outputText->GetValue(), "output before");
        EXPECT_EQ(frame->macroDescription->GetLabel(), "");
    }
}

// A flood of answers hides controllers beyond the list: the output pane
// says so once the choice is made, and a scan without one says nothing.
TEST_F(ConnectCommandTest, AScanThatListedOnlyPartOfTheControllersSaysSoInTheOutput) {
    {
        const DiscoverAnswerer flood(ManyControllers(MaxScanDevices + 300, 3), "127.255.255.255", EveryRequest);
        WhenDeviceListOpens({Choose});
        Connect();
    }
    EXPECT_TRUE(frame->outputText->GetValue().StartsWith("NOTE: The scan lists the first 4096 controllers only; "))
        << frame->outputText->GetValue();
    WhenDeviceListOpens({Choose});
    Connect();
    EXPECT_EQ(frame->outputText->GetValue(), "");
}

// A scan whose every round overflowed its small queue (a flood of replies no
// controller sent for itself) notes what it lost, as a scan that left
// controllers out does.
TEST_F(ConnectCommandTest, AScanThatLostRepliesSaysSoInTheOutput) {
    const ScopedEnvironment smallQueue("ZARVO_TEST_SCAN_RCVBUF", "4096");
    {
        const std::vector<DiscoverAnswer> flood(3000, {DiscoverReply("127.0.0.9", 0x0102ABCD, 0x99), "127.0.0.10"});
        const DiscoverAnswerer noise(flood, "127.255.255.255", AnswerPlan{EveryRequest, MaxScanRounds * DiscoverSends});
        WhenDeviceListOpens({Choose});
        Connect();
    }
    EXPECT_TRUE(frame->outputText->GetValue().StartsWith("NOTE: The scan lost ")) << frame->outputText->GetValue();
    EXPECT_TRUE(frame->outputText->GetValue().Contains(" replies after 4 rounds of Discovers: some controllers may not be listed"));
}

}  // namespace
