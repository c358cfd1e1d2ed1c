// The device list window as built: its frame, controls, columns and first
// scan, with a simulator on loopback answering it.
#include <gtest/gtest.h>
#include <wx/listctrl.h>

#include <memory>
#include <string>
#include <vector>

#include "app/device_list_frame.h"
#include "support/gui_main_frame_fixture.h"
#include "support/gui_testing.h"
#include "support/started_simulator.h"

namespace {

// Starts the simulator before a test builds its window, so the scan in the constructor finds
// exactly one device. The tests here never show the window modally; they look at it as built.
class DeviceListWindowTest : public MainFrameFixture {
protected:
    void SetUp() override {
        MainFrameFixture::SetUp();
        simulator = StartSimulator("127.0.0.2");
    }

    std::unique_ptr<SimServer> simulator;
};

// One expected child window. A null label means that the label is not compared, as for the list
// control.
struct ControlRow {
    const char* name;
    wxClassInfo* kind;
    wxPoint position;
    const char* label;
};

// Horizontal places are measured from the client width, because the window widens to fit its
// columns. The buttons keep their distance from the right edge, and the list leaves 8 pixels on
// both sides.
TEST_F(DeviceListWindowTest, IsTheNetworkDevicesDialogWithItsControlsInTabOrder) {
    DeviceListFrame window(frame);
    EXPECT_EQ(window.GetParent(), frame);
    EXPECT_EQ(window.GetTitle(), "Network Devices");
    EXPECT_EQ(window.GetName(), "wxID_ANY");
    // The mask also names the minimize and maximize boxes, so the comparison fails if either is
    // present.
    EXPECT_EQ(window.GetWindowStyleFlag() & (wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER |
                                             wxMINIMIZE_BOX | wxMAXIMIZE_BOX),
              wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER);
    // Wide enough for every column; never smaller than the layout it was drawn for.
    const wxSize client = window.GetClientSize();
    EXPECT_EQ(client.y, 181);
    // The column widths add up to 423, more than the minimum client width of 364, so the window
    // must open wider than its minimum.
    EXPECT_GE(window.ListCtrl1->GetClientSize().x, 90 + 73 + 100 + 70 + 90);
    EXPECT_EQ(window.GetMinClientSize(), wxSize(364, 181));

    const ControlRow controls[] = {
        {"ID_LISTCTRL1", wxCLASSINFO(wxListCtrl), {8, 8}, nullptr},
        {"ID_BUTTON2", wxCLASSINFO(wxButton), {client.x - 163, 152}, "OK"},
        {"ID_BUTTON1", wxCLASSINFO(wxButton), {client.x - 83, 152}, "Cancel"},
        {"ID_BUTTON3", wxCLASSINFO(wxButton), {8, 152}, "Scan Network"},
    };
    const wxWindowList& children = window.GetChildren();
    // Stops the test on a different count, so the iterator below cannot run past the last child.
    ASSERT_EQ(children.size(), std::size(controls));
    auto child = children.begin();
    for (const ControlRow& control : controls) {
        SCOPED_TRACE(control.name);
        // Children are listed in the order they were created, which is also the default tab order:
        // list, OK, Cancel, Scan Network.
        wxWindow* found = *child++;
        EXPECT_EQ(found->GetName(), control.name);
        EXPECT_TRUE(found->IsKindOf(control.kind));
        EXPECT_EQ(found->GetPosition(), control.position);
        if (control.label) {
            EXPECT_EQ(found->GetLabel(), control.label);
        }
    }
    // The list ends at 8 + 136 = 144, which leaves 8 pixels above the buttons at 152.
    EXPECT_EQ(window.ListCtrl1->GetSize(), wxSize(client.x - 16, 136));
    EXPECT_TRUE(window.ListCtrl1->HasFlag(wxLC_REPORT));
    EXPECT_TRUE(window.ListCtrl1->HasFlag(wxLC_SINGLE_SEL));
    // No button carries the standard identifiers, so Escape does not close the window.
    for (wxButton* button : {window.Button1, window.Button2, window.Button3}) {
        EXPECT_NE(button->GetId(), wxID_OK);
        EXPECT_NE(button->GetId(), wxID_CANCEL);
    }
}

TEST_F(DeviceListWindowTest, HasFiveCentredColumnsInTheOrderOfADevicesTexts) {
    DeviceListFrame window(frame);
    const struct {
        const char* heading;
        int width;
    } columns[] = {{"IP Address", 90}, {"Hardware", 73}, {"Serial Number", 100}, {"Firmware", 70}, {"Adapter IP", 90}};
    // The loop runs to the list's own column count, so this must match first or the table would be
    // read past its end.
    ASSERT_EQ(window.ListCtrl1->GetColumnCount(), static_cast<int>(std::size(columns)));
    for (int i = 0; i < window.ListCtrl1->GetColumnCount(); ++i) {
        SCOPED_TRACE(columns[i].heading);
        wxListItem column;
        // GetColumn fills in only the attributes named in the mask; without the format bit the
        // alignment would not be valid.
        column.SetMask(wxLIST_MASK_TEXT | wxLIST_MASK_FORMAT | wxLIST_MASK_WIDTH);
        ASSERT_TRUE(window.ListCtrl1->GetColumn(i, column));
        EXPECT_EQ(column.GetText(), columns[i].heading);
        EXPECT_EQ(window.ListCtrl1->GetColumnWidth(i), columns[i].width);
        EXPECT_EQ(column.GetAlign(), wxLIST_FORMAT_CENTRE);
    }
}

// Everything checked here is in place when the constructor returns, before any event loop runs.
TEST_F(DeviceListWindowTest, ComesWithTheFirstScansRowsTheFirstChosenAndCancelAsItsResult) {
    DeviceListFrame window(frame);
    EXPECT_EQ(activeDeviceList, &window);
    ASSERT_EQ(window.ListCtrl1->GetItemCount(), 1);
    // The texts stand in column order: address, hardware, serial number, firmware, adapter.
    const char* const texts[] = {"127.0.0.2", "0102", "1E240", "0102", "127.0.0.1"};
    for (int column = 0; column < 5; ++column) EXPECT_EQ(window.GetCellText(0, column), texts[column]);
    // The first row is chosen, so Enter or OK connects to it at once.
    EXPECT_EQ(window.GetSelectedRow(), 0);
    EXPECT_TRUE(window.Button2->IsEnabled());
    EXPECT_TRUE(window.Button1->IsEnabled());
    EXPECT_TRUE(window.Button3->IsEnabled());
    // The result is already set to cancel, so ending without a choice does not depend on a button
    // having set it.
    EXPECT_EQ(window.GetReturnCode(), wxCANCEL);
    EXPECT_FALSE(wxIsBusy());  // the busy cursor lasts for the scan only
}

// A device has five texts. With three columns only the first three are shown; with six, the sixth
// stays empty. Row 0 belongs to the simulator, so the added rows are 1 and 2.
TEST_F(DeviceListWindowTest, AddDeviceToListFillsAsManyColumnsAsTheListHas) {
    DeviceListFrame window(frame);
    DeviceInfo device{{"10.0.0.5", "0007", "ABC", "0007", "10.0.0.1"}};
    // The last column goes first. Deleting column 3 first would move column 4 into its place, and
    // index 4 would no longer exist.
    window.ListCtrl1->DeleteColumn(4);
    window.ListCtrl1->DeleteColumn(3);
    AddDeviceToList(device);
    ASSERT_EQ(window.ListCtrl1->GetItemCount(), 2);
    EXPECT_EQ(window.GetCellText(1, 0), "10.0.0.5");
    EXPECT_EQ(window.GetCellText(1, 2), "ABC");
    window.ListCtrl1->InsertColumn(3, "Extra");
    window.ListCtrl1->InsertColumn(4, "Extra");
    window.ListCtrl1->InsertColumn(5, "Extra");
    AddDeviceToList(device);
    ASSERT_EQ(window.ListCtrl1->GetItemCount(), 3);
    EXPECT_EQ(window.GetCellText(2, 4), "10.0.0.1");
    EXPECT_EQ(window.GetCellText(2, 5), "");
}

}  // namespace

namespace {

// All the extra space goes to the list: 150 more pixels of height take it from 136 to 286 and move
// the buttons from 152 to 302.
TEST_F(DeviceListWindowTest, GrowsWithItsWindow) {
    DeviceListFrame window(frame);
    const wxSize list = window.ListCtrl1->GetSize();
    window.SetClientSize(window.GetClientSize() + wxSize(200, 150));
    // Lays the controls out at once, so the test need not wait for a size event.
    window.Layout();
    EXPECT_EQ(window.ListCtrl1->GetSize(), list + wxSize(200, 150));
    EXPECT_EQ(window.Button1->GetPosition().y, 152 + 150) << "the buttons stay below the list";
}

TEST_F(DeviceListWindowTest, AClickOnAHeadingSortsTheRowsByThatColumnAndTheChoiceStays) {
    DeviceListFrame window(frame);
    for (const char* address : {"10.0.0.10", "10.0.0.9", "192.168.1.2"}) {
        // The serial number is made from the address, so a row whose texts were mixed up by
        // sorting can be recognised.
        DeviceInfo device{{address, "0007", std::string("S") + address, "0007", "10.0.0.1"}};
        AddDeviceToList(device);
    }
    window.ListCtrl1->SetItemState(2, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);  // 10.0.0.9
    const auto clickHeading = [&](int column) {
        wxListEvent click(wxEVT_LIST_COL_CLICK, window.ListCtrl1->GetId());
        click.SetEventObject(window.ListCtrl1);
        // The handler learns from this field which heading was clicked.
        click.m_col = column;
        window.ListCtrl1->GetEventHandler()->ProcessEvent(click);
    };
    // Reads the rows afresh on each call, so it gives the order after the latest click.
    const auto addresses = [&] {
        std::vector<wxString> column;
        for (int row = 0; row < window.ListCtrl1->GetItemCount(); ++row) column.push_back(window.GetCellText(row, 0));
        return column;
    };
    clickHeading(0);
    EXPECT_EQ(addresses(), (std::vector<wxString>{"10.0.0.9", "10.0.0.10", "127.0.0.2", "192.168.1.2"}));
    EXPECT_EQ(window.GetCellText(0, 2), "S10.0.0.9") << "a row's texts move together";
    EXPECT_EQ(window.GetCellText(window.GetSelectedRow(), 0), "10.0.0.9");
    clickHeading(0);
    EXPECT_EQ(addresses(), (std::vector<wxString>{"192.168.1.2", "127.0.0.2", "10.0.0.10", "10.0.0.9"}));
    EXPECT_EQ(window.GetCellText(window.GetSelectedRow(), 0), "10.0.0.9");
}

}  // namespace
