#include "app/device_list_frame.h"
#include "app/layout_sizes.h"
#include "app/natural_order.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/utils.h>

#include "controller/connect_controller.h"
#include "controller/zarvo.h"
#include "discovery/discover_devices.h"

DeviceListFrame* activeDeviceList = nullptr;

const long DeviceListFrame::ID_LISTCTRL1 = wxNewId();
const long DeviceListFrame::ID_BUTTON2 = wxNewId();
const long DeviceListFrame::ID_BUTTON1 = wxNewId();
const long DeviceListFrame::ID_BUTTON3 = wxNewId();

namespace {

struct Column {
    const char* heading;
    int width;
};

// In the order of a DeviceInfo's texts.
const Column columns[DeviceInfoTextCount] = {
    {"IP Address", 90}, {"Hardware", 73}, {"Serial Number", 100}, {"Firmware", 70}, {"Adapter IP", 90},
};

std::string Narrow(const wxString& text) {
    const wxCharBuffer narrow = text.mb_str(*wxConvCurrent);
    return narrow.data() ? std::string(narrow.data()) : std::string();
}

wxString Wide(const std::string& text) { return wxString(text.c_str(), *wxConvCurrent); }

}  // namespace

DeviceListFrame::DeviceListFrame(wxWindow* parent) {
    Create(parent, wxID_ANY, _("Network Devices"), wxDefaultPosition, wxDefaultSize,
           wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER, "wxID_ANY");
    ListCtrl1 = new wxListCtrl(this, ID_LISTCTRL1, wxPoint(8, 8), wxSize(348, 136), wxLC_REPORT | wxLC_SINGLE_SEL,
                               wxDefaultValidator, "ID_LISTCTRL1");
    Button2 = new wxButton(this, ID_BUTTON2, _("OK"), wxPoint(200, 152), LayoutButtonSize, 0, wxDefaultValidator,
                           "ID_BUTTON2");
    Button1 = new wxButton(this, ID_BUTTON1, _("Cancel"), wxPoint(280, 152), LayoutButtonSize, 0, wxDefaultValidator,
                           "ID_BUTTON1");
    Button3 = new wxButton(this, ID_BUTTON3, _("Scan Network"), wxPoint(8, 152), LayoutWideButtonSize, 0,
                           wxDefaultValidator, "ID_BUTTON3");
    LayOut();

    Bind(wxEVT_LIST_ITEM_SELECTED, &DeviceListFrame::OnSelectionChanged, this, ID_LISTCTRL1);
    Bind(wxEVT_LIST_ITEM_DESELECTED, &DeviceListFrame::OnSelectionChanged, this, ID_LISTCTRL1);
    Bind(wxEVT_LIST_COL_CLICK, &DeviceListFrame::OnColumnClick, this, ID_LISTCTRL1);
    Bind(wxEVT_BUTTON, &DeviceListFrame::OnChooseDevice, this, ID_BUTTON2);
    Bind(wxEVT_BUTTON, &DeviceListFrame::OnCancelClick, this, ID_BUTTON1);
    Bind(wxEVT_BUTTON, &DeviceListFrame::OnScanClick, this, ID_BUTTON3);
    Bind(wxEVT_COMMAND_LEFT_DCLICK, &DeviceListFrame::OnChooseDevice, this, ID_LISTCTRL1);
    // wxGTK's list control never sends the left double click above; a double
    // click or Enter on a row arrives as an activation.
    Bind(wxEVT_LIST_ITEM_ACTIVATED, &DeviceListFrame::OnChooseDevice, this, ID_LISTCTRL1);
    // Enter chooses the selected row, unless a button has the keyboard.
    // Once shown, the list has the keyboard; GTK forgets a focus given before.
    Bind(wxEVT_SHOW, [this](wxShowEvent& event) {
        event.Skip();
        if (event.IsShown()) CallAfter([this] { ListCtrl1->SetFocus(); });
    });
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
        const int key = event.GetKeyCode();
        if ((key != WXK_RETURN && key != WXK_NUMPAD_ENTER) || dynamic_cast<wxButton*>(FindFocus()))
            return event.Skip();
        wxCommandEvent choose(wxEVT_BUTTON, ID_BUTTON2);
        OnChooseDevice(choose);
    });

    for (int i = 0; i < DeviceInfoTextCount; ++i)
        ListCtrl1->InsertColumn(i, columns[i].heading, wxLIST_FORMAT_CENTRE, columns[i].width);
    Button2->Disable();

    wxCommandEvent scan(wxEVT_BUTTON, ID_BUTTON3);
    OnScanClick(scan);
    SetReturnCode(wxCANCEL);
    activeDeviceList = this;
}

// The list takes what the window grows by; the buttons keep their row below
// it, Scan Network on the left, OK and Cancel on the right. The window opens
// wide enough for every column.
void DeviceListFrame::LayOut() {
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(Button3);
    buttons->AddStretchSpacer();
    buttons->Add(Button2, 0, wxRIGHT, 5);
    buttons->Add(Button1);
    auto* window = new wxBoxSizer(wxVERTICAL);
    window->Add(ListCtrl1, 1, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 8);
    window->AddSpacer(8);
    window->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT, 8);
    window->AddSpacer(6);
    SetSizer(window);
    SetMinClientSize(wxSize(364, 181));
    int columnsWidth = 0;
    for (const Column& column : columns) columnsWidth += column.width;
    // The list's frame and a vertical scroll bar beside the columns.
    SetClientSize(wxSize(columnsWidth + 16 + 24, 181));
    Layout();
    Center(wxBOTH);
}

DeviceListFrame::~DeviceListFrame() {
    if (activeDeviceList == this) activeDeviceList = nullptr;
}

void AddDeviceToList(DeviceInfo& device) {
    wxListCtrl& list = *activeDeviceList->ListCtrl1;
    const int columnCount = list.GetColumnCount();
    const long row = list.InsertItem(list.GetItemCount(), Wide(device.texts[0]));
    for (int i = 1; i < columnCount && i < DeviceInfoTextCount; ++i) list.SetItem(row, i, Wide(device.texts[i]));
    list.Refresh();
}

int DeviceListFrame::GetSelectedRow() {
    if (ListCtrl1->GetItemCount() == 0) return -1;
    return static_cast<int>(ListCtrl1->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED));
}

wxString DeviceListFrame::GetCellText(int row, int column) { return ListCtrl1->GetItemText(row, column); }

void DeviceListFrame::OnSelectionChanged(wxListEvent&) { Button2->Enable(GetSelectedRow() >= 0); }

void DeviceListFrame::OnChooseDevice(wxCommandEvent&) {
    const int row = GetSelectedRow();
    if (row < 0) return;
    const std::string hardware = Narrow(GetCellText(row, HardwareText));

    ConnectController(Narrow(GetCellText(row, IpAddressText)), Narrow(GetCellText(row, AdapterIpText)));
    currentController->hardware = hardware;
    currentController->serialNumber = Narrow(GetCellText(row, SerialNumberText));
    EndModal(wxOK);
}

void DeviceListFrame::OnCancelClick(wxCommandEvent&) { EndModal(wxCANCEL); }

void DeviceListFrame::OnScanClick(wxCommandEvent&) {
    activeDeviceList = this;
    ListCtrl1->DeleteAllItems();
    {
        wxBusyCursor busy;
        DiscoverDevices(AddDeviceToList, &scanNotes);
    }
    // The first row is chosen and has the keyboard: Enter connects to it.
    if (ListCtrl1->GetItemCount() > 0) SelectRow(0);
    Button2->Enable(GetSelectedRow() >= 0);
}

void DeviceListFrame::SelectRow(long row) {
    ListCtrl1->SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                            wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    ListCtrl1->EnsureVisible(row);
    ListCtrl1->SetFocus();
}

void DeviceListFrame::OnColumnClick(wxListEvent& event) {
    const int column = event.GetColumn();
    if (column < 0) return;
    // A second click on the same column turns the order round.
    sortDescending_ = column == sortColumn_ && !sortDescending_;
    sortColumn_ = column;
    const int columnCount = ListCtrl1->GetColumnCount();
    std::vector<std::vector<wxString>> rows(ListCtrl1->GetItemCount());
    for (std::size_t row = 0; row < rows.size(); ++row)
        for (int i = 0; i < columnCount; ++i) rows[row].push_back(GetCellText(static_cast<int>(row), i));
    const long selected = GetSelectedRow();
    const std::vector<wxString> selectedRow = selected >= 0 ? rows[selected] : std::vector<wxString>();
    std::stable_sort(rows.begin(), rows.end(), [&](const auto& a, const auto& b) {
        return sortDescending_ ? NaturalLess(b[column], a[column]) : NaturalLess(a[column], b[column]);
    });
    if (selected >= 0) ListCtrl1->SetItemState(selected, 0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    for (std::size_t row = 0; row < rows.size(); ++row) {
        for (int i = 0; i < columnCount; ++i) ListCtrl1->SetItem(static_cast<long>(row), i, rows[row][i]);
        if (rows[row] == selectedRow) SelectRow(static_cast<long>(row));
    }
}
