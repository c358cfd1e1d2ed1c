// Choosing a controller in the device list window, driven through its real
// modal loop with a simulator on loopback: selection and the OK button, the
// double click, Cancel, a new scan, and the controller a choice makes.
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "app/device_list_frame.h"
#include "controller/zarvo.h"
#include "platform/ipv4_text.h"
#include "support/gui_device_list_driver.h"
#include "support/gui_main_frame_fixture.h"
#include "support/gui_testing.h"
#include "support/started_simulator.h"

namespace {

// What a user does in the window; each is one step of the modal loop.
bool Select(DeviceListFrame& window, int row) {
    // The first argument after the row is the new state, the second the mask of bits to change.
    // Passing 0 with the same mask clears the selection, as the first test does.
    window.deviceTable->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    return true;
}
bool Click(wxButton* button) {
    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
    click.SetEventObject(button);
    // Hands the event straight to the button's handlers without a pointer click, so it gets
    // through even when the button is disabled. The test with the emptied list relies on that.
    button->Command(click);
    return true;
}

class DeviceListChoiceTest : public MainFrameFixture {
protected:
    void SetUp() override {
        MainFrameFixture::SetUp();
        simulator = StartSimulator("127.0.0.2");
    }

    // Shows a new device list window modally, as the Connect command does.
    int ShowDeviceList(std::vector<DeviceListStep> steps) {
        // The steps must be registered first, because ShowModal() returns only when the window
        // closes. The list therefore has to end with a step that closes it.
        WhenDeviceListOpens(std::move(steps));
        DeviceListFrame window(frame);
        return window.ShowModal();
    }

    std::unique_ptr<SimServer> simulator;
};

TEST_F(DeviceListChoiceTest, OkIsEnabledWhileARowIsSelected) {
    const int result = ShowDeviceList({
        [](DeviceListFrame& window) {
            EXPECT_TRUE(window.okButton->IsEnabled()) << "the first row comes chosen";
            // Takes away the selection the window opened with; the following steps see OK go off
            // without a row and come back with one.
            window.deviceTable->SetItemState(0, 0, wxLIST_STATE_SELECTED);
            return true;
        },
        [](DeviceListFrame& window) { return !window.okButton->IsEnabled(); },
        [](DeviceListFrame& window) { return Select(window, 0); },
        [](DeviceListFrame& window) { return window.okButton->IsEnabled(); },
        [](DeviceListFrame& window) { return Click(window.cancelButton); },
    });
    EXPECT_EQ(result, wxCANCEL);
}

TEST_F(DeviceListChoiceTest, ChoosingMakesTheRowTheConnectedController) {
    const int result = ShowDeviceList({
        [](DeviceListFrame& window) { return Select(window, 0); },
        [](DeviceListFrame& window) { return Click(window.okButton); },
    });
    // The buttons end the window with wxOK or wxCANCEL, not with wxID_OK or wxID_CANCEL.
    EXPECT_EQ(result, wxOK);
    ASSERT_TRUE(currentController);
    EXPECT_EQ(platform::FormatIpv4(currentController->ipAddress), "127.0.0.2");
    EXPECT_EQ(currentController->hardware, "0102");
    EXPECT_EQ(currentController->serialNumber, "1E240");
    ASSERT_TRUE(currentController->deviceSocket);
    EXPECT_TRUE(currentController->deviceSocket->handle.IsValid());
    EXPECT_EQ(currentController->deviceSocket->adapterAddress, "127.0.0.1");
    EXPECT_EQ(currentController->deviceSocket->BroadcastAddress(), "127.255.255.255");
}

// wxGTK's list control sends no left double click event: a double click (or
// Enter) selects the row and then activates it, as sent here.
TEST_F(DeviceListChoiceTest, ActivatingARowChoosesItAsOkDoes) {
    const int result = ShowDeviceList({
        [](DeviceListFrame& window) { return Select(window, 0); },
        [](DeviceListFrame& window) {
            // The event names both the table and the row, since no real double click stands behind
            // it to supply them.
            wxListEvent activation(wxEVT_LIST_ITEM_ACTIVATED, window.deviceTable->GetId());
            activation.SetEventObject(window.deviceTable);
            activation.m_itemIndex = 0;
            window.deviceTable->GetEventHandler()->ProcessEvent(activation);
            return true;
        },
    });
    EXPECT_EQ(result, wxOK);
    ASSERT_TRUE(currentController);
    EXPECT_EQ(platform::FormatIpv4(currentController->ipAddress), "127.0.0.2");
    EXPECT_EQ(currentController->serialNumber, "1E240");
}

TEST_F(DeviceListChoiceTest, CancelKeepsTheConnectedController) {
    currentController = std::make_unique<Zarvo>(frame->Seam());
    // The bare pointer is kept only to compare identity: Cancel must leave the very same object in
    // place, not an equal one.
    Zarvo* const connected = currentController.get();
    connected->hardware = "connected before";
    const int result = ShowDeviceList({
        [](DeviceListFrame& window) { return Select(window, 0); },
        [](DeviceListFrame& window) { return Click(window.cancelButton); },
    });
    EXPECT_EQ(result, wxCANCEL);
    EXPECT_EQ(currentController.get(), connected);
    EXPECT_EQ(currentController->hardware, "connected before");
}

TEST_F(DeviceListChoiceTest, ChoosingTheConnectedDeviceAgainReplacesControllerAndSocket) {
    const auto choose = [this] {
        return ShowDeviceList({
            [](DeviceListFrame& window) { return Select(window, 0); },
            [](DeviceListFrame& window) { return Click(window.okButton); },
        });
    };
    ASSERT_EQ(choose(), wxOK);
    ASSERT_TRUE(currentController && currentController->deviceSocket);
    // A marker in the first controller. If choosing again kept the old object, this text would
    // still be there instead of the "0102" read from the device.
    currentController->hardware = "first choice";
    // The port has to be noted now, because the second choice destroys this controller together
    // with its socket.
    const std::uint16_t firstPort = currentController->deviceSocket->handle.LocalPort();

    ASSERT_EQ(choose(), wxOK);
    ASSERT_TRUE(currentController && currentController->deviceSocket);
    EXPECT_EQ(currentController->hardware, "0102");
    EXPECT_TRUE(currentController->deviceSocket->handle.IsValid());
    // The first socket is closed: its port can be bound again.
    platform::UdpSocket probe;
    ASSERT_TRUE(probe.Create());
    EXPECT_TRUE(probe.Bind(platform::ParseIpv4("127.0.0.1"), firstPort));
}

TEST_F(DeviceListChoiceTest, ScanNetworkReplacesAllRows) {
    // Declared outside the steps so that the second simulator keeps running after the step that
    // starts it, through the scan and until the window has closed.
    std::unique_ptr<SimServer> second;
    const int result = ShowDeviceList({
        [&](DeviceListFrame& window) {
            EXPECT_EQ(window.deviceTable->GetItemCount(), 1);
            // Started after the window's first scan, so only the new scan can find it. The serial
            // number is shown in hexadecimal without a prefix: 0x77 appears as "77".
            second = StartSimulator("127.0.0.3", 0x77);
            return Click(window.scanButton);
        },
        [](DeviceListFrame& window) {
            // Both answer the second scan; the first scan's row is gone.
            EXPECT_EQ(window.deviceTable->GetItemCount(), 2);
            // A set, because the two replies may arrive in either order. Had the first scan's row
            // been kept, the count above would be 3.
            std::set<wxString> serials;
            for (int row = 0; row < window.deviceTable->GetItemCount(); ++row)
                serials.insert(window.GetCellText(row, 2));
            EXPECT_EQ(serials, (std::set<wxString>{"1E240", "77"}));
            return Click(window.cancelButton);
        },
    });
    EXPECT_EQ(result, wxCANCEL);
}

TEST_F(DeviceListChoiceTest, OkAfterAScanEmptiedTheListDoesNothing) {
    const int result = ShowDeviceList({
        [](DeviceListFrame& window) { return Select(window, 0); },
        [this](DeviceListFrame& window) {
            // With its only simulator gone, the scan that follows gets no answer and leaves the
            // table empty.
            simulator.reset();
            return Click(window.scanButton);
        },
        [](DeviceListFrame& window) {
            EXPECT_EQ(window.deviceTable->GetItemCount(), 0);
            EXPECT_FALSE(window.okButton->IsEnabled()) << "nothing left to choose";
            // The click reaches the handler although the button is disabled, so the handler itself
            // must cope with having no row selected: the window stays modal and no controller is
            // made.
            Click(window.okButton);
            EXPECT_TRUE(window.IsModal());
            return Click(window.cancelButton);
        },
    });
    EXPECT_EQ(result, wxCANCEL);
    EXPECT_FALSE(currentController);
}

TEST_F(DeviceListChoiceTest, WithOneControllerAnsweringEnterChoosesIt) {
    const int result = ShowDeviceList({
        // The filter takes the keyboard once the window is up.
        [](DeviceListFrame& window) { return wxWindow::FindFocus() == window.filterBox; },
        [](DeviceListFrame& window) {
            EXPECT_EQ(window.deviceTable->GetItemCount(), 1);
            // A dialog sees a key as wxEVT_CHAR_HOOK before the focused control does, so Enter
            // works while the filter has the keyboard. No step selects a row here: the only one
            // comes chosen.
            wxKeyEvent enter(wxEVT_CHAR_HOOK);
            enter.m_keyCode = WXK_RETURN;
            enter.SetEventObject(wxWindow::FindFocus());
            window.GetEventHandler()->ProcessEvent(enter);
            return true;
        },
    });
    EXPECT_EQ(result, wxOK);
    ASSERT_TRUE(currentController);
    EXPECT_EQ(platform::FormatIpv4(currentController->ipAddress), "127.0.0.2");
}

TEST_F(DeviceListChoiceTest, TheCloseBoxEndsTheWindowWithoutAChoice) {
    const int result = ShowDeviceList({
        [](DeviceListFrame& window) { return Select(window, 0); },
        [](DeviceListFrame& window) { return window.Close(); },
    });
    // The close box gives wxID_CANCEL, unlike the Cancel button's wxCANCEL. Code that asks whether
    // the result is wxOK treats both as no choice.
    EXPECT_EQ(result, wxID_CANCEL);
    EXPECT_FALSE(currentController);
}

TEST_F(DeviceListChoiceTest, EscapeIsCancelAndKeepsTheConnectedController) {
    ConnectTo("127.0.0.2");
    Zarvo* const connected = currentController.get();
    // The first step holds the key press back until the filter has the focus, since a key sent
    // earlier could miss the window.
    const int result = ShowDeviceList({
        [](DeviceListFrame& window) { return wxWindow::FindFocus() == window.filterBox; },
        [](DeviceListFrame&) {
            // Unlike the Enter events built by hand, this addresses the window by its title, so
            // the title is part of what the test depends on.
            PressKeys("Network Devices", "Escape");
            return true;
        },
    });
    EXPECT_EQ(result, wxCANCEL);
    EXPECT_EQ(currentController.get(), connected);
}

// Opened again, the window has the connected controller chosen, so that
// Enter keeps it; when it no longer answers, nothing is chosen.
TEST_F(DeviceListChoiceTest, OpenedAgainItHasTheConnectedControllerChosen) {
    std::unique_ptr<SimServer> second = StartSimulator("127.0.0.3", 0x77);
    const auto chooseSecond = [](DeviceListFrame& window) {
        // Finds the row by its address, because the order in which the two simulators answer is
        // not fixed.
        for (int row = 0; row < window.deviceTable->GetItemCount(); ++row)
            if (window.GetCellText(row, 0) == "127.0.0.3") Select(window, row);
        return Click(window.okButton);
    };
    ASSERT_EQ(ShowDeviceList({chooseSecond}), wxOK);
    ASSERT_EQ(currentController->serialNumber, "77");

    const int again = ShowDeviceList({
        [](DeviceListFrame& window) {
            EXPECT_EQ(window.deviceTable->GetItemCount(), 2);
            // No step has selected anything in this window, so the selected row is the one it
            // opened with: the connected controller's and not simply the first.
            EXPECT_EQ(window.GetCellText(window.GetSelectedRow(), 0), "127.0.0.3");
            wxKeyEvent enter(wxEVT_CHAR_HOOK);
            enter.m_keyCode = WXK_RETURN;
            enter.SetEventObject(window.filterBox);
            window.GetEventHandler()->ProcessEvent(enter);
            return true;
        },
    });
    EXPECT_EQ(again, wxOK);
    EXPECT_EQ(currentController->serialNumber, "77");

    second.reset();
    const int gone = ShowDeviceList({
        [](DeviceListFrame& window) {
            EXPECT_EQ(window.deviceTable->GetItemCount(), 1);
            // The one remaining row is not chosen, although a lone row is when nothing is
            // connected. Otherwise Enter would switch to another controller unasked.
            EXPECT_EQ(window.GetSelectedRow(), -1);
            EXPECT_FALSE(window.okButton->IsEnabled());
            return Click(window.cancelButton);
        },
    });
    EXPECT_EQ(gone, wxCANCEL);
    // A connected controller that no longer answers the scan is still kept after Cancel.
    EXPECT_EQ(currentController->serialNumber, "77");
}

}  // namespace
