// The device list with a site's worth of controllers: 250 controllers on
// loopback addresses answer its scan, each from its own address; the count,
// the order by address, the filter as the user types, and the sort by serial
// number as a number.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/device_list_frame.h"
#include "controller/zarvo.h"
#include "platform/ipv4_text.h"
#include "support/discover_answerer.h"
#include "support/gui_device_list_driver.h"
#include "support/gui_main_frame_fixture.h"
#include "support/gui_testing.h"

namespace {

constexpr int ControllerCount = 250;

struct Controller {
    int octets[4];
    std::uint32_t serial;
    std::string Address() const {
        return std::to_string(octets[0]) + "." + std::to_string(octets[1]) + "." + std::to_string(octets[2]) + "." +
               std::to_string(octets[3]);
    }
    std::string Serial() const {
        char text[12];
        std::snprintf(text, sizeof text, "%X", static_cast<unsigned>(serial));
        return text;
    }
};

// Addresses whose text order is not their octets' order (127.0.11.10 before
// 127.0.11.2 as text), serial numbers whose decimal digits mislead (20099
// before 200A0, 2A before 1E242 as numbers).
std::vector<Controller> Site() {
    std::vector<Controller> site;
    for (int i = 0; i < ControllerCount; ++i) {
        const std::uint32_t serial = i == 0 ? 0x2A : i == 1 ? 0x1E242 : 0x20000u + static_cast<unsigned>(i) * 0x1Bu;
        site.push_back({{127, 0, (i % 10) * 11, i / 10 + 2}, serial});
    }
    return site;
}

std::vector<wxString> ColumnTexts(DeviceListFrame& window, int column) {
    std::vector<wxString> texts;
    for (int row = 0; row < window.deviceTable->GetItemCount(); ++row) texts.push_back(window.GetCellText(row, column));
    return texts;
}

void ClickHeading(DeviceListFrame& window, int column) {
    wxListEvent click(wxEVT_LIST_COL_CLICK, window.deviceTable->GetId());
    click.SetEventObject(window.deviceTable);
    click.m_col = column;
    window.deviceTable->GetEventHandler()->ProcessEvent(click);
}

class DeviceListFleetTest : public MainFrameFixture {
protected:
    void SetUp() override {
        MainFrameFixture::SetUp();
        std::vector<DiscoverAnswer> replies;
        for (const Controller& controller : site)
            replies.push_back(DiscoverReply(controller.Address(), 0x0102ABCD, controller.serial));
        answerer = std::make_unique<DiscoverAnswerer>(replies, "127.255.255.255", EveryRequest);
    }

    int ShowDeviceList(std::vector<DeviceListStep> steps) {
        WhenDeviceListOpens(std::move(steps));
        DeviceListFrame window(frame);
        return window.ShowModal();
    }

    const std::vector<Controller> site = Site();
    std::unique_ptr<DiscoverAnswerer> answerer;  // answers the one scan of each test
};

std::vector<wxString> AddressesByOctets(std::vector<Controller> site) {
    std::sort(site.begin(), site.end(), [](const Controller& a, const Controller& b) {
        return std::lexicographical_compare(a.octets, a.octets + 4, b.octets, b.octets + 4);
    });
    std::vector<wxString> addresses;
    for (const Controller& controller : site) addresses.push_back(controller.Address());
    return addresses;
}

std::vector<wxString> SerialsByValue(std::vector<Controller> site) {
    std::sort(site.begin(), site.end(), [](const Controller& a, const Controller& b) { return a.serial < b.serial; });
    std::vector<wxString> serials;
    for (const Controller& controller : site) serials.push_back(controller.Serial());
    return serials;
}

TEST_F(DeviceListFleetTest, SaysHowManyAnsweredAndShowsFifteenOfThemByAddress) {
    const int result = ShowDeviceList({
        [&](DeviceListFrame& window) {
            EXPECT_EQ(window.countText->GetLabel(), "250 controllers");
            EXPECT_EQ(window.deviceTable->GetItemCount(), ControllerCount);
            EXPECT_GE(window.deviceTable->GetCountPerPage(), 15);
            EXPECT_EQ(ColumnTexts(window, 0), AddressesByOctets(site));
            EXPECT_EQ(window.GetSelectedRow(), 0) << "nothing connected yet: the first row is chosen";
            return true;
        },
        [](DeviceListFrame& window) {
            window.EndModal(wxCANCEL);
            return true;
        },
    });
    EXPECT_EQ(result, wxCANCEL);
}

TEST_F(DeviceListFleetTest, ClickedHeadingsSortSerialNumbersAsNumbersAndAddressesByOctets) {
    DeviceListFrame window(frame);
    ASSERT_EQ(window.deviceTable->GetItemCount(), ControllerCount);
    ClickHeading(window, 2);
    EXPECT_EQ(ColumnTexts(window, 2), SerialsByValue(site));
    ClickHeading(window, 4);  // every row has the one adapter: then by address
    EXPECT_EQ(ColumnTexts(window, 0), AddressesByOctets(site));
    ClickHeading(window, 0);
    EXPECT_EQ(ColumnTexts(window, 0), AddressesByOctets(site));
    ClickHeading(window, 0);
    std::vector<wxString> descending = AddressesByOctets(site);
    std::reverse(descending.begin(), descending.end());
    EXPECT_EQ(ColumnTexts(window, 0), descending);
}

// Typed keys, through the X server: the filter has the keyboard when the
// window opens; Enter connects the row that is left.
TEST_F(DeviceListFleetTest, ASerialNumberTypedInTheFilterLeavesItsRowAndEnterConnectsIt) {
    const int result = ShowDeviceList({
        [](DeviceListFrame& window) { return wxWindow::FindFocus() == window.filterBox; },
        [](DeviceListFrame&) {
            PressKeys("Network Devices", "1 e 2 4 2");
            return true;
        },
        [](DeviceListFrame& window) {
            if (window.filterBox->GetValue() != "1e242") return false;
            EXPECT_EQ(window.deviceTable->GetItemCount(), 1);
            EXPECT_EQ(window.GetCellText(0, 2), "1E242");
            EXPECT_EQ(window.GetSelectedRow(), 0);
            EXPECT_EQ(window.countText->GetLabel(), "1 of 250 controllers");
            PressKeys("Network Devices", "Return");
            return true;
        },
    });
    EXPECT_EQ(result, wxOK);
    ASSERT_TRUE(currentController);
    EXPECT_EQ(currentController->serialNumber, "1E242");
    EXPECT_EQ(platform::FormatIpv4(currentController->ipAddress), site[1].Address());
}

// Typing in the list goes on in the filter, dots and all: 127.0.11.2 is
// chosen among the 127.0.11.2x that hold it too; the arrow keys in the
// filter move through the rows.
TEST_F(DeviceListFleetTest, AnAddressTypedInTheListIsFoundWholeAndEnterConnectsIt) {
    const int result = ShowDeviceList({
        [](DeviceListFrame& window) { return wxWindow::FindFocus() == window.filterBox; },
        [](DeviceListFrame& window) {
            window.deviceTable->SetFocus();
            return true;
        },
        [](DeviceListFrame&) {
            PressKeys("Network Devices", "1 2 7 period 0 period 1 1 period 2");
            return true;
        },
        [](DeviceListFrame& window) {
            if (window.filterBox->GetValue() != "127.0.11.2") return false;
            EXPECT_EQ(wxWindow::FindFocus(), window.filterBox);
            EXPECT_EQ(window.deviceTable->GetItemCount(), 8);  // 127.0.11.2 and .20 to .26
            EXPECT_EQ(window.GetCellText(window.GetSelectedRow(), 0), "127.0.11.2");
            PressKeys("Network Devices", "Down");
            return true;
        },
        [](DeviceListFrame& window) {
            if (window.GetSelectedRow() != 1) return false;
            PressKeys("Network Devices", "Up Return");
            return true;
        },
    });
    EXPECT_EQ(result, wxOK);
    ASSERT_TRUE(currentController);
    EXPECT_EQ(platform::FormatIpv4(currentController->ipAddress), "127.0.11.2");
}

// Clicks the middle of the row's first cell through the X server.
void ClickRow(DeviceListFrame& window, long row, const std::string& heldKey = {}) {
    window.deviceTable->EnsureVisible(row);
    wxRect cell;
    ASSERT_TRUE(window.deviceTable->GetItemRect(row, cell));
    ClickAt(*window.deviceTable, wxPoint(cell.x + 30, cell.y + cell.height / 2), 1, heldKey);
}

std::vector<std::string> ChosenAddresses(DeviceListFrame& window) {
    std::vector<std::string> addresses;
    for (const DeviceInfo& device : window.ChosenDevices()) addresses.push_back(device.texts[IpAddressText]);
    return addresses;
}

bool ChoosesOneAsBefore(DeviceListFrame& window) {
    return window.okButton->IsEnabled() && window.downloadToChosenButton->IsEnabled() &&
           window.runStopChosenButton->IsEnabled();
}

// Ctrl and Shift with a click add rows to the choice, a plain click chooses
// one again; Ctrl+A in the list chooses the rows the filter shows. OK is for
// one row; the commands for the chosen rows take any number, and end the
// window with their own result.
TEST_F(DeviceListFleetTest, CtrlShiftAndCtrlAChooseSeveralRowsForTheCommandsOfTheChosen) {
    const std::vector<wxString> byAddress = AddressesByOctets(site);
    const auto address = [&](int row) { return byAddress[row].ToStdString(); };
    std::vector<std::string> filtered;
    const int result = ShowDeviceList({
        [](DeviceListFrame& window) { return wxWindow::FindFocus() == window.filterBox; },
        [](DeviceListFrame& window) {
            ClickRow(window, 2);
            return true;
        },
        [](DeviceListFrame& window) {
            if (window.GetSelectedRow() != 2) return false;
            ClickRow(window, 4, "ctrl");
            ClickRow(window, 6, "ctrl");
            return true;
        },
        [&](DeviceListFrame& window) {
            if (window.deviceTable->GetSelectedItemCount() != 3) return false;
            EXPECT_EQ(ChosenAddresses(window), (std::vector<std::string>{address(2), address(4), address(6)}));
            EXPECT_FALSE(window.okButton->IsEnabled()) << "OK connects one controller";
            EXPECT_TRUE(window.downloadToChosenButton->IsEnabled());
            EXPECT_TRUE(window.runStopChosenButton->IsEnabled());
            EXPECT_EQ(window.countText->GetLabel(), "250 controllers, 3 chosen");
            ClickRow(window, 9, "shift");
            return true;
        },
        [&](DeviceListFrame& window) {
            if (window.deviceTable->GetSelectedItemCount() < 4) return false;
            // From the row clicked last, 6, to 9.
            EXPECT_EQ(ChosenAddresses(window),
                      (std::vector<std::string>{address(2), address(4), address(6), address(7), address(8), address(9)}));
            ClickRow(window, 5);
            return true;
        },
        [&](DeviceListFrame& window) {
            if (window.deviceTable->GetSelectedItemCount() != 1) return false;
            EXPECT_EQ(ChosenAddresses(window), std::vector<std::string>{address(5)});
            EXPECT_TRUE(ChoosesOneAsBefore(window));
            EXPECT_EQ(window.countText->GetLabel(), "250 controllers");
            window.filterBox->ChangeValue("127.0.11.");
            wxCommandEvent typed(wxEVT_TEXT, window.filterBox->GetId());
            window.filterBox->GetEventHandler()->ProcessEvent(typed);
            window.deviceTable->SetFocus();
            return true;
        },
        [](DeviceListFrame& window) {
            if (window.deviceTable->GetItemCount() != 25) return false;
            PressKeys("Network Devices", "ctrl+a");
            return true;
        },
        [&](DeviceListFrame& window) {
            if (window.deviceTable->GetSelectedItemCount() != 25) return false;
            filtered = ChosenAddresses(window);
            EXPECT_EQ(window.countText->GetLabel(), "25 of 250 controllers, 25 chosen");
            wxCommandEvent click(wxEVT_BUTTON, window.downloadToChosenButton->GetId());
            window.downloadToChosenButton->Command(click);
            return true;
        },
    });
    EXPECT_EQ(result, DeviceListFrame::ID_BUTTON4);
    ASSERT_EQ(filtered.size(), 25u);
    for (const std::string& chosen : filtered) EXPECT_EQ(chosen.rfind("127.0.11.", 0), 0u) << chosen;
    EXPECT_FALSE(currentController) << "the commands for several connect none";
}

class DeviceListReplyOrderTest : public MainFrameFixture {};

// Replies come in whatever order the network gives them; the rows do not.
TEST_F(DeviceListReplyOrderTest, TwoScansWithRepliesInOtherOrdersShowTheRowsInOneOrder) {
    const struct {
        const char* address;
        std::uint32_t serial;
    } controllers[] = {{"127.0.0.10", 0x10}, {"127.0.0.9", 0x9}, {"127.1.0.2", 0x102}, {"127.0.0.200", 0x200}};
    std::vector<DiscoverAnswer> replies;
    for (const auto& controller : controllers)
        replies.push_back(DiscoverReply(controller.address, 0x01020000, controller.serial));
    const std::vector<wxString> byAddress{"127.0.0.9", "127.0.0.10", "127.0.0.200", "127.1.0.2"};

    auto answerer = std::make_unique<DiscoverAnswerer>(replies);
    DeviceListFrame window(frame);
    answerer.reset();
    EXPECT_EQ(ColumnTexts(window, 0), byAddress);

    std::reverse(replies.begin(), replies.end());
    answerer = std::make_unique<DiscoverAnswerer>(replies);
    wxCommandEvent scan(wxEVT_BUTTON, window.scanButton->GetId());
    window.scanButton->Command(scan);
    answerer.reset();
    EXPECT_EQ(ColumnTexts(window, 0), byAddress);
    EXPECT_EQ(ColumnTexts(window, 2), (std::vector<wxString>{"9", "10", "200", "102"})) << "each row whole";
}

}  // namespace
