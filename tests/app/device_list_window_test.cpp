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

TEST_F(DeviceListWindowTest, IsTheNetworkDevicesDialogWithItsControlsInTabOrder) {
    DeviceListFrame window(frame);
    EXPECT_EQ(window.GetParent(), frame);
    EXPECT_EQ(window.GetTitle(), "Network Devices");
    EXPECT_EQ(window.GetName(), "wxID_ANY");
    EXPECT_EQ(window.GetWindowStyleFlag() & (wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER |
                                             wxMINIMIZE_BOX | wxMAXIMIZE_BOX),
              wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER);
    // Wide enough for every column, tall enough for fifteen rows; never
    // smaller than the layout it was drawn for, with the filter above and
    // the row of the commands for the chosen rows below.
    const wxSize client = window.GetClientSize();
    EXPECT_GE(window.deviceTable->GetClientSize().x, 90 + 73 + 100 + 70 + 90);
    EXPECT_GE(window.deviceTable->GetCountPerPage(), 15);
    const int filterHeight = window.filterBox->GetSize().y;
    EXPECT_EQ(window.GetMinClientSize(), wxSize(364, 181 + filterHeight + 8 + 23 + 6));

    const int listTop = 8 + filterHeight + 8;
    const int buttonsTop = client.y - 6 - 23;
    const int chosenTop = buttonsTop - 8 - 23;
    const ControlRow controls[] = {
        {"ID_LISTCTRL1", wxCLASSINFO(wxListCtrl), {8, listTop}, nullptr},
        {"ID_BUTTON2", wxCLASSINFO(wxButton), {client.x - 163, buttonsTop}, "OK"},
        {"ID_BUTTON1", wxCLASSINFO(wxButton), {client.x - 83, buttonsTop}, "Cancel"},
        {"ID_BUTTON3", wxCLASSINFO(wxButton), {8, buttonsTop}, "Scan Network"},
        {"ID_BUTTON4", wxCLASSINFO(wxButton), {8, chosenTop}, "&Download to selected\u2026"},
        {"ID_BUTTON5", wxCLASSINFO(wxButton), {window.downloadToChosenButton->GetRect().GetRight() + 6, chosenTop},
         "&Run/Stop selected"},
        {"ID_TEXTCTRL1", wxCLASSINFO(wxTextCtrl), {8, 8}, nullptr},
        {"ID_STATICTEXT1", wxCLASSINFO(wxStaticText), {-1, -1}, "1 controller"},
    };
    const wxWindowList& children = window.GetChildren();
    ASSERT_EQ(children.size(), std::size(controls));
    auto child = children.begin();
    for (const ControlRow& control : controls) {
        SCOPED_TRACE(control.name);
        wxWindow* found = *child++;
        EXPECT_EQ(found->GetName(), control.name);
        EXPECT_TRUE(found->IsKindOf(control.kind));
        if (control.position != wxPoint(-1, -1)) {
            EXPECT_EQ(found->GetPosition(), control.position);
        }
        if (control.label) {
            EXPECT_EQ(found->GetLabel(), wxString::FromUTF8(control.label));
        }
    }
    EXPECT_EQ(window.deviceTable->GetSize(), wxSize(client.x - 16, chosenTop - 6 - listTop));
    EXPECT_TRUE(window.deviceTable->HasFlag(wxLC_REPORT));
    EXPECT_FALSE(window.deviceTable->HasFlag(wxLC_SINGLE_SEL)) << "several rows can be chosen";
    // The count stands right of the filter, on its line.
    EXPECT_GT(window.countText->GetPosition().x, window.filterBox->GetRect().GetRight());
    EXPECT_LE(window.countText->GetRect().GetRight(), client.x - 8);
    // No button carries the standard identifiers: Escape is handled as Cancel by the window itself.
    for (wxButton* button : {window.cancelButton, window.okButton, window.scanButton, window.downloadToChosenButton,
                             window.runStopChosenButton}) {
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
    ASSERT_EQ(window.deviceTable->GetColumnCount(), static_cast<int>(std::size(columns)));
    for (int i = 0; i < window.deviceTable->GetColumnCount(); ++i) {
        SCOPED_TRACE(columns[i].heading);
        wxListItem column;
        column.SetMask(wxLIST_MASK_TEXT | wxLIST_MASK_FORMAT | wxLIST_MASK_WIDTH);
        ASSERT_TRUE(window.deviceTable->GetColumn(i, column));
        EXPECT_EQ(column.GetText(), columns[i].heading);
        EXPECT_EQ(window.deviceTable->GetColumnWidth(i), columns[i].width);
        EXPECT_EQ(column.GetAlign(), wxLIST_FORMAT_CENTRE);
    }
}

TEST_F(DeviceListWindowTest, ComesWithTheFirstScansRowsTheFirstChosenAndCancelAsItsResult) {
    DeviceListFrame window(frame);
    EXPECT_EQ(activeDeviceList, &window);
    ASSERT_EQ(window.deviceTable->GetItemCount(), 1);
    const char* const texts[] = {"127.0.0.2", "0102", "1E240", "0102", "127.0.0.1"};
    for (int column = 0; column < 5; ++column) EXPECT_EQ(window.GetCellText(0, column), texts[column]);
    // The first row is chosen, so Enter or OK connects to it at once.
    EXPECT_EQ(window.GetSelectedRow(), 0);
    EXPECT_TRUE(window.okButton->IsEnabled());
    EXPECT_TRUE(window.cancelButton->IsEnabled());
    EXPECT_TRUE(window.scanButton->IsEnabled());
    EXPECT_EQ(window.GetReturnCode(), wxCANCEL);
    EXPECT_FALSE(wxIsBusy());  // the busy cursor lasts for the scan only
}

TEST_F(DeviceListWindowTest, AddDeviceToListFillsAsManyColumnsAsTheListHas) {
    DeviceListFrame window(frame);
    DeviceInfo device{{"192.168.0.5", "0007", "ABC", "0007", "192.168.0.1"}};
    window.deviceTable->DeleteColumn(4);
    window.deviceTable->DeleteColumn(3);
    AddDeviceToList(device);
    ASSERT_EQ(window.deviceTable->GetItemCount(), 2);
    EXPECT_EQ(window.GetCellText(1, 0), "192.168.0.5");
    EXPECT_EQ(window.GetCellText(1, 2), "ABC");
    window.deviceTable->InsertColumn(3, "Extra");
    window.deviceTable->InsertColumn(4, "Extra");
    window.deviceTable->InsertColumn(5, "Extra");
    AddDeviceToList(device);
    ASSERT_EQ(window.deviceTable->GetItemCount(), 3);
    EXPECT_EQ(window.GetCellText(2, 4), "192.168.0.1");
    EXPECT_EQ(window.GetCellText(2, 5), "");
}

}  // namespace

namespace {

TEST_F(DeviceListWindowTest, GrowsWithItsWindow) {
    DeviceListFrame window(frame);
    const wxSize list = window.deviceTable->GetSize();
    const int buttonsTop = window.cancelButton->GetPosition().y;
    window.SetClientSize(window.GetClientSize() + wxSize(200, 150));
    window.Layout();
    EXPECT_EQ(window.deviceTable->GetSize(), list + wxSize(200, 150));
    EXPECT_EQ(window.cancelButton->GetPosition().y, buttonsTop + 150) << "the buttons stay below the list";
    EXPECT_EQ(window.filterBox->GetPosition(), wxPoint(8, 8)) << "the filter stays above it";
}

void ClickHeading(DeviceListFrame& window, int column) {
    wxListEvent click(wxEVT_LIST_COL_CLICK, window.deviceTable->GetId());
    click.SetEventObject(window.deviceTable);
    click.m_col = column;
    window.deviceTable->GetEventHandler()->ProcessEvent(click);
}

std::vector<wxString> ColumnTexts(DeviceListFrame& window, int column) {
    std::vector<wxString> texts;
    for (int row = 0; row < window.deviceTable->GetItemCount(); ++row) texts.push_back(window.GetCellText(row, column));
    return texts;
}

void SelectAddress(DeviceListFrame& window, const wxString& address) {
    const std::vector<wxString> addresses = ColumnTexts(window, 0);
    const auto row = std::find(addresses.begin(), addresses.end(), address);
    ASSERT_NE(row, addresses.end()) << address;
    window.deviceTable->SetItemState(row - addresses.begin(), wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
}

// The rows come in by address whatever order the replies had; a click on a
// heading sorts by its column (addresses by their octets, serial numbers as
// hexadecimal numbers), a second click the other way round.
TEST_F(DeviceListWindowTest, RowsComeByAddressAndAClickOnAHeadingSortsByThatColumnTheChoiceStaying) {
    DeviceListFrame window(frame);
    const struct {
        const char* address;
        const char* serial;
    } replies[] = {{"10.0.0.10", "200A0"}, {"10.0.0.9", "20099"}, {"192.168.1.2", "2A"}, {"9.200.0.1", "1E242"}};
    for (const auto& reply : replies) {
        DeviceInfo device{{reply.address, "0007", reply.serial, "0007", "10.0.0.1"}};
        AddDeviceToList(device);
    }
    EXPECT_EQ(ColumnTexts(window, 0),
              (std::vector<wxString>{"9.200.0.1", "10.0.0.9", "10.0.0.10", "127.0.0.2", "192.168.1.2"}));
    EXPECT_EQ(window.GetCellText(1, 2), "20099") << "a row's texts move together";
    SelectAddress(window, "10.0.0.9");

    ClickHeading(window, 0);
    EXPECT_EQ(ColumnTexts(window, 0),
              (std::vector<wxString>{"192.168.1.2", "127.0.0.2", "10.0.0.10", "10.0.0.9", "9.200.0.1"}));
    EXPECT_EQ(window.GetCellText(window.GetSelectedRow(), 0), "10.0.0.9");
    ClickHeading(window, 2);
    EXPECT_EQ(ColumnTexts(window, 2), (std::vector<wxString>{"2A", "1E240", "1E242", "20099", "200A0"}));
    EXPECT_EQ(window.GetCellText(window.GetSelectedRow(), 0), "10.0.0.9");
    ClickHeading(window, 2);
    EXPECT_EQ(ColumnTexts(window, 2), (std::vector<wxString>{"200A0", "20099", "1E242", "1E240", "2A"}));
    EXPECT_EQ(window.GetCellText(window.GetSelectedRow(), 0), "10.0.0.9");
}

}  // namespace
