#include "app/device_list_frame.h"
#include "app/main_frame.h"
#include "app/device_rows.h"
#include "app/layout_sizes.h"
#include "app/settings_file.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <wx/display.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/utils.h>

#include "controller/connect_controller.h"
#include "controller/zarvo.h"
#include "discovery/discover_devices.h"
#include "platform/ipv4_text.h"

DeviceListFrame* activeDeviceList = nullptr;

const long DeviceListFrame::ID_LISTCTRL1 = wxNewId();
const long DeviceListFrame::ID_BUTTON2 = wxNewId();
const long DeviceListFrame::ID_BUTTON1 = wxNewId();
const long DeviceListFrame::ID_BUTTON3 = wxNewId();
const long DeviceListFrame::ID_TEXTCTRL1 = wxNewId();
const long DeviceListFrame::ID_STATICTEXT1 = wxNewId();
const long DeviceListFrame::ID_BUTTON4 = wxNewId();
const long DeviceListFrame::ID_BUTTON5 = wxNewId();

namespace {

struct Column {
    const char* heading;
    int width;
};

// In the order of a DeviceInfo's texts.
const Column columns[DeviceInfoTextCount] = {
    {"IP Address", 90}, {"Hardware", 73}, {"Serial Number", 100}, {"Firmware", 70}, {"Adapter IP", 90},
};

// The window opens showing this many rows.
constexpr int OpeningRows = 15;
// Remembered column widths are taken within these bounds, so that no column
// comes back hidden or wider than any screen.
constexpr int NarrowestColumn = 20;
constexpr int WidestColumn = 1000;

constexpr char ArrangementGroup[] = "/DeviceList";

std::string Narrow(const wxString& text) {
    const wxCharBuffer narrow = text.mb_str(*wxConvCurrent);
    return narrow.data() ? std::string(narrow.data()) : std::string();
}

wxString Wide(const std::string& text) { return wxString(text.c_str(), *wxConvCurrent); }

wxString ColumnKey(int column) { return wxString::Format("Column%dWidth", column + 1); }

wxString CountText(unsigned long shown, unsigned long found) {
    if (shown == found) return wxString::Format(wxPLURAL("%lu controller", "%lu controllers", found), found);
    return wxString::Format(wxPLURAL("%lu of %lu controller", "%lu of %lu controllers", found), shown, found);
}

// The list and the parts a toolkit makes it of (the rows' window, the header).
std::vector<wxWindow*> ListParts(wxListCtrl& list) {
    std::vector<wxWindow*> parts{&list};
    for (wxWindow* child : list.GetChildren()) parts.push_back(child);
    return parts;
}

}  // namespace

DeviceListFrame::DeviceListFrame(MainFrame* parent, const std::vector<DeviceInfo>& chosenBefore, long enterCommand)
    : seam_(parent->Seam()), enterCommand_(enterCommand) {
    Create(parent, wxID_ANY, _("Network Devices"), wxDefaultPosition, wxDefaultSize,
           wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER, "wxID_ANY");
    deviceTable = new wxListCtrl(this, ID_LISTCTRL1, wxPoint(8, 8), wxSize(348, 136), wxLC_REPORT,
                                 wxDefaultValidator, "ID_LISTCTRL1");
    okButton = new wxButton(this, ID_BUTTON2, _("OK"), wxPoint(200, 152), LayoutButtonSize, 0, wxDefaultValidator,
                            "ID_BUTTON2");
    cancelButton = new wxButton(this, ID_BUTTON1, _("Cancel"), wxPoint(280, 152), LayoutButtonSize, 0,
                                wxDefaultValidator, "ID_BUTTON1");
    scanButton = new wxButton(this, ID_BUTTON3, _("Scan Network"), wxPoint(8, 152), LayoutWideButtonSize, 0,
                              wxDefaultValidator, "ID_BUTTON3");
    downloadToChosenButton =
        new wxButton(this, ID_BUTTON4, wxString::FromUTF8("&Download to selected\xE2\x80\xA6"), wxDefaultPosition,
                     LayoutWideButtonSize, 0, wxDefaultValidator, "ID_BUTTON4");
    downloadToChosenButton->SetToolTip(
        _("Downloads a file you choose to every chosen controller and verifies it; the Fleet page shows how each went. "
          "The connected controller stays connected."));
    runStopChosenButton = new wxButton(this, ID_BUTTON5, _("&Run/Stop selected"), wxDefaultPosition,
                                       LayoutWideButtonSize, 0, wxDefaultValidator, "ID_BUTTON5");
    runStopChosenButton->SetToolTip(
        _("Starts the macro of every chosen controller when any of them is stopped; stops them all when all run."));
    // Made after the buttons, so that Tab goes from the filter to the list.
    filterBox = new wxTextCtrl(this, ID_TEXTCTRL1, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0,
                               wxDefaultValidator, "ID_TEXTCTRL1");
    filterBox->SetHint(_("Filter: address, serial number, hardware, adapter"));
    countText =
        new wxStaticText(this, ID_STATICTEXT1, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0, "ID_STATICTEXT1");
    for (int i = 0; i < DeviceInfoTextCount; ++i)
        deviceTable->InsertColumn(i, columns[i].heading, wxLIST_FORMAT_CENTRE, columns[i].width);
    LayOut();

    Bind(wxEVT_LIST_ITEM_SELECTED, &DeviceListFrame::OnRowSelected, this, ID_LISTCTRL1);
    Bind(wxEVT_LIST_ITEM_DESELECTED, &DeviceListFrame::OnSelectionChanged, this, ID_LISTCTRL1);
    Bind(wxEVT_LIST_COL_CLICK, &DeviceListFrame::OnColumnClick, this, ID_LISTCTRL1);
    Bind(wxEVT_BUTTON, &DeviceListFrame::OnChooseDevice, this, ID_BUTTON2);
    Bind(wxEVT_BUTTON, &DeviceListFrame::OnCancelClick, this, ID_BUTTON1);
    Bind(wxEVT_BUTTON, &DeviceListFrame::OnScanClick, this, ID_BUTTON3);
    Bind(wxEVT_BUTTON, &DeviceListFrame::OnChosenCommand, this, ID_BUTTON4);
    Bind(wxEVT_BUTTON, &DeviceListFrame::OnChosenCommand, this, ID_BUTTON5);
    Bind(wxEVT_COMMAND_LEFT_DCLICK, &DeviceListFrame::OnChooseDevice, this, ID_LISTCTRL1);
    Bind(wxEVT_TEXT, &DeviceListFrame::OnFilterText, this, ID_TEXTCTRL1);
    // wxGTK's list control never sends the left double click above; a double
    // click or Enter on a row arrives as an activation.
    Bind(wxEVT_LIST_ITEM_ACTIVATED, &DeviceListFrame::OnChooseDevice, this, ID_LISTCTRL1);
    // Once shown, the filter has the keyboard; GTK forgets a focus given before.
    Bind(wxEVT_SHOW, [this](wxShowEvent& event) {
        event.Skip();
        if (event.IsShown()) CallAfter([this] { filterBox->SetFocus(); });
    });
    // Enter chooses the selected row (or runs the command the window was
    // opened for), unless a button has the keyboard;
    // Escape is Cancel; in the filter the arrow and page keys move through
    // the rows.
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
        const int key = event.GetKeyCode();
        if (key == WXK_ESCAPE && !event.HasAnyModifiers() && IsModal()) {
            wxCommandEvent cancel(wxEVT_BUTTON, ID_BUTTON1);
            return OnCancelClick(cancel);
        }
        const std::vector<wxWindow*> list = ListParts(*deviceTable);
        if (key == 'A' && event.GetModifiers() == wxMOD_CONTROL &&
            std::find(list.begin(), list.end(), FindFocus()) != list.end())
            return SelectAllRows();
        if (FindFocus() == filterBox && !event.HasAnyModifiers()) {
            const int page = std::max(1, deviceTable->GetCountPerPage());
            const int moves[][2] = {{WXK_UP, -1}, {WXK_DOWN, 1}, {WXK_PAGEUP, -page}, {WXK_PAGEDOWN, page}};
            for (const auto& [movingKey, rows] : moves)
                if (key == movingKey) return MoveSelection(rows);
        }
        if ((key != WXK_RETURN && key != WXK_NUMPAD_ENTER) || dynamic_cast<wxButton*>(FindFocus()))
            return event.Skip();
        wxCommandEvent choose(wxEVT_BUTTON, enterCommand_);
        if (enterCommand_ == ID_BUTTON2) OnChooseDevice(choose);
        else OnChosenCommand(choose);
    });
    // Typing in the list goes on in the filter, which finds text anywhere in
    // a row, dots included.
    deviceTable->Bind(wxEVT_CHAR, [this](wxKeyEvent& event) {
        const wxChar typed = event.GetUnicodeKey();
        if (typed < ' ' || typed == WXK_DELETE || event.HasModifiers()) return event.Skip();
        filterBox->SetFocus();
        filterBox->SetInsertionPointEnd();
        filterBox->WriteText(wxString(typed));
    });

    // Ctrl or Shift with a click or an arrow key, or the Space bar, add to
    // the choice: the list sees the gesture after this window has noted it.
    const auto noteGesture = [this](bool adding) {
        addingToChoice_ = adding;
        CallAfter([this] { addingToChoice_ = false; });
    };
    for (wxWindow* part : ListParts(*deviceTable)) {
        part->Bind(wxEVT_LEFT_DOWN, [noteGesture](wxMouseEvent& event) {
            noteGesture(event.ControlDown() || event.ShiftDown());
            event.Skip();
        });
        part->Bind(wxEVT_KEY_DOWN, [noteGesture](wxKeyEvent& event) {
            noteGesture(event.ControlDown() || event.ShiftDown() || event.GetKeyCode() == WXK_SPACE);
            event.Skip();
        });
    }

    ShowSortOrder();
    EnableChoiceButtons();
    if (enterCommand_ != ID_BUTTON2)
        if (auto* button = dynamic_cast<wxButton*>(FindWindow(enterCommand_))) button->SetDefault();

    Scan(chosenBefore);
    SetReturnCode(wxCANCEL);
    activeDeviceList = this;
    RestoreArrangement();
}

// The filter and the count above the list; the list takes what the window
// grows by; below it the commands for the chosen rows, then the buttons'
// row: Scan Network on the left, OK and Cancel on the right. The window
// opens wide enough for every column.
void DeviceListFrame::LayOut() {
    auto* filter = new wxBoxSizer(wxHORIZONTAL);
    filter->Add(filterBox, 1, wxALIGN_CENTER_VERTICAL);
    filter->Add(countText, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 8);
    auto* chosenCommands = new wxBoxSizer(wxHORIZONTAL);
    chosenCommands->Add(downloadToChosenButton);
    chosenCommands->Add(runStopChosenButton, 0, wxLEFT, 5);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(scanButton);
    buttons->AddStretchSpacer();
    buttons->Add(okButton, 0, wxRIGHT, 5);
    buttons->Add(cancelButton);
    auto* window = new wxBoxSizer(wxVERTICAL);
    window->Add(filter, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 8);
    window->Add(deviceTable, 1, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 8);
    window->AddSpacer(6);
    window->Add(chosenCommands, 0, wxLEFT | wxRIGHT, 8);
    window->AddSpacer(8);
    window->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT, 8);
    window->AddSpacer(6);
    SetSizer(window);
    // Never smaller than the layout the window was drawn for, with the filter above it.
    SetMinClientSize(window->GetMinSize());
    int columnsWidth = 0;
    for (const Column& column : columns) columnsWidth += column.width;
    // The list's frame and a vertical scroll bar beside the columns.
    SetClientSize(wxSize(columnsWidth + 16 + 24, GetMinClientSize().y));
    Layout();
    FitRows(OpeningRows);
    Center(wxBOTH);
}

// A row is measured in the list while it is still empty.
void DeviceListFrame::FitRows(int rows) {
    deviceTable->InsertItem(0, "0.0.0.0");
    wxRect row;
    deviceTable->GetItemRect(0, row);
    const int shownRows = deviceTable->GetCountPerPage();
    deviceTable->DeleteAllItems();
    if (row.height > 0 && shownRows < rows) {
        SetClientSize(GetClientSize() + wxSize(0, (rows - shownRows) * row.height));
        Layout();
    }
}

DeviceListFrame::~DeviceListFrame() {
    if (activeDeviceList == this) activeDeviceList = nullptr;
    RememberArrangement();
}

DeviceListFrame::Arrangement DeviceListFrame::CurrentArrangement() {
    Arrangement arrangement;
    arrangement.client = ToDIP(GetClientSize());
    for (int i = 0; i < DeviceInfoTextCount && i < deviceTable->GetColumnCount(); ++i)
        arrangement.columns[i] = ToDIP(deviceTable->GetColumnWidth(i));
    return arrangement;
}

// What the settings file holds, within what this screen can show.
void DeviceListFrame::RestoreArrangement() {
    SettingsFile settings;
    wxConfigBase& values = settings.Values();
    values.SetPath(ArrangementGroup);
    long width = 0, height = 0;
    if (values.Read("Width", &width) && values.Read("Height", &height) && width > 0 && height > 0) {
        const wxSize screen = wxDisplay(this).GetClientArea().GetSize();
        const wxSize client = FromDIP(wxSize(static_cast<int>(std::min(width, 100000L)),
                                             static_cast<int>(std::min(height, 100000L))));
        SetClientSize(wxSize(std::clamp(client.x, GetMinClientSize().x, std::max(GetMinClientSize().x, screen.x)),
                             std::clamp(client.y, GetMinClientSize().y, std::max(GetMinClientSize().y, screen.y))));
        Layout();
        Center(wxBOTH);
    }
    for (int i = 0; i < DeviceInfoTextCount && i < deviceTable->GetColumnCount(); ++i)
        if (long columnWidth = 0; values.Read(ColumnKey(i), &columnWidth))
            deviceTable->SetColumnWidth(
                i, FromDIP(static_cast<int>(std::clamp(columnWidth, long{NarrowestColumn}, long{WidestColumn}))));
    opened_ = CurrentArrangement();
}

// Written only when the user changed something, over what the file holds now.
void DeviceListFrame::RememberArrangement() {
    const Arrangement arranged = CurrentArrangement();
    if (arranged == opened_) return;
    SettingsFile settings;
    wxConfigBase& values = settings.Values();
    values.SetPath(ArrangementGroup);
    values.Write("Width", arranged.client.x);
    values.Write("Height", arranged.client.y);
    for (int i = 0; i < DeviceInfoTextCount; ++i) values.Write(ColumnKey(i), arranged.columns[i]);
    // Not remembered when the file cannot be written: the window opens as it always did.
    settings.Save();
}

void AddDeviceToList(DeviceInfo& device) { activeDeviceList->AddDevice(device); }

void DeviceListFrame::AddDevice(const DeviceInfo& device) {
    devices_.push_back(device);
    const std::size_t added = devices_.size() - 1;
    if (!DeviceRowMatches(device, FilterText(filterBox->GetValue()))) return;
    const auto place = std::upper_bound(shown_.begin(), shown_.end(), added, [&](std::size_t a, std::size_t b) {
        return DeviceRowBefore(devices_[a], devices_[b], sortColumn_, sortDescending_);
    });
    const long row = static_cast<long>(place - shown_.begin());
    shown_.insert(place, added);
    InsertRow(row, device);
    deviceTable->Refresh();
}

void DeviceListFrame::InsertRow(long row, const DeviceInfo& device) {
    wxListCtrl& list = *deviceTable;
    const int columnCount = list.GetColumnCount();
    list.InsertItem(row, Wide(device.texts[0]));
    for (int i = 1; i < columnCount && i < DeviceInfoTextCount; ++i) list.SetItem(row, i, Wide(device.texts[i]));
}

void DeviceListFrame::ShowRows() {
    const std::vector<std::size_t> selected = SelectedDevices();
    const wxString filter = FilterText(filterBox->GetValue());
    shown_.clear();
    for (std::size_t i = 0; i < devices_.size(); ++i)
        if (DeviceRowMatches(devices_[i], filter)) shown_.push_back(i);
    std::sort(shown_.begin(), shown_.end(), [&](std::size_t a, std::size_t b) {
        return DeviceRowBefore(devices_[a], devices_[b], sortColumn_, sortDescending_);
    });
    deviceTable->Freeze();
    deviceTable->DeleteAllItems();
    for (std::size_t row = 0; row < shown_.size(); ++row) InsertRow(static_cast<long>(row), devices_[shown_[row]]);
    deviceTable->Thaw();
    SelectDevices(selected);
}

void DeviceListFrame::ShowCount() {
    const unsigned long found = devices_.size(), shown = shown_.size();
    const unsigned long chosen = static_cast<unsigned long>(deviceTable->GetSelectedItemCount());
    wxString count = found == 0 ? _("No controller answered") : CountText(shown, found);
    // One chosen row is the row Enter connects; several are said.
    if (chosen > 1) count += wxString::Format(_(", %lu chosen"), chosen);
    // As wide as the longest count of this scan, so that the filter keeps its width while the user types.
    const wxString longest = CountText(found, found) + wxString::Format(_(", %lu chosen"), found);
    const int width = std::max(countText->GetTextExtent(longest).x, countText->GetTextExtent(count).x);
    if (countText->GetLabel() == count && countText->GetMinSize().x == width) return;
    countText->SetLabel(count);
    countText->SetMinSize(wxSize(width, -1));
    Layout();
}

std::optional<std::size_t> DeviceListFrame::SelectedDevice() {
    const int row = GetSelectedRow();
    if (row < 0 || static_cast<std::size_t>(row) >= shown_.size()) return std::nullopt;
    return shown_[row];
}

std::vector<std::size_t> DeviceListFrame::SelectedDevices() {
    std::vector<std::size_t> selected;
    for (long row = -1; (row = deviceTable->GetNextItem(row, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED)) != -1;)
        if (static_cast<std::size_t>(row) < shown_.size()) selected.push_back(shown_[row]);
    return selected;
}

std::vector<DeviceInfo> DeviceListFrame::ChosenDevices() {
    std::vector<DeviceInfo> chosen;
    for (const std::size_t device : SelectedDevices()) chosen.push_back(devices_[device]);
    return chosen;
}

void DeviceListFrame::SelectDevice(std::optional<std::size_t> device) {
    SelectDevices(device ? std::vector<std::size_t>{*device} : std::vector<std::size_t>{});
}

void DeviceListFrame::SelectDevices(const std::vector<std::size_t>& devices) {
    addingToChoice_ = true;
    std::optional<long> first;
    for (long row = 0; row < static_cast<long>(shown_.size()); ++row) {
        const bool wanted = std::find(devices.begin(), devices.end(), shown_[row]) != devices.end();
        if (wanted && !first) first = row;
        if (!wanted && deviceTable->GetItemState(row, wxLIST_STATE_SELECTED))
            deviceTable->SetItemState(row, 0, wxLIST_STATE_SELECTED);
    }
    for (const std::size_t device : devices)
        if (const auto row = std::find(shown_.begin(), shown_.end(), device); row != shown_.end())
            deviceTable->SetItemState(row - shown_.begin(), wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    // The first of them has the focus and shows.
    if (first) SelectRow(*first, true);
    addingToChoice_ = false;
    EnableChoiceButtons();
}

std::optional<std::size_t> DeviceListFrame::FindDevice(const std::string& address, const std::string& adapter) {
    for (std::size_t i = 0; i < devices_.size(); ++i)
        if (devices_[i].texts[IpAddressText] == address && devices_[i].texts[AdapterIpText] == adapter) return i;
    return std::nullopt;
}

std::vector<std::size_t> DeviceListFrame::FindDevices(const std::vector<DeviceInfo>& chosen) {
    std::vector<std::size_t> found;
    for (const DeviceInfo& device : chosen)
        if (const auto listed = FindDevice(device.texts[IpAddressText], device.texts[AdapterIpText]))
            found.push_back(*listed);
    return found;
}

std::optional<std::size_t> DeviceListFrame::ConnectedDevice() {
    if (!currentController) return std::nullopt;
    const std::string address = platform::FormatIpv4(currentController->ipAddress);
    if (currentController->deviceSocket)
        if (auto device = FindDevice(address, currentController->deviceSocket->adapterAddress)) return device;
    for (std::size_t i = 0; i < devices_.size(); ++i)
        if (devices_[i].texts[IpAddressText] == address) return i;
    return std::nullopt;
}

int DeviceListFrame::GetSelectedRow() {
    if (deviceTable->GetItemCount() == 0) return -1;
    return static_cast<int>(deviceTable->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED));
}

wxString DeviceListFrame::GetCellText(int row, int column) { return deviceTable->GetItemText(row, column); }

void DeviceListFrame::OnSelectionChanged(wxListEvent&) { EnableChoiceButtons(); }

// A row chosen without Ctrl or Shift (by a plain click, the keyboard, or a
// program) replaces the choice, as when only one row could be chosen.
void DeviceListFrame::OnRowSelected(wxListEvent& event) {
    if (!addingToChoice_) {
        const long chosen = event.GetIndex();
        for (long row = -1; (row = deviceTable->GetNextItem(row, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED)) != -1;)
            if (row != chosen) deviceTable->SetItemState(row, 0, wxLIST_STATE_SELECTED);
    }
    EnableChoiceButtons();
}

void DeviceListFrame::EnableChoiceButtons() {
    const int chosen = deviceTable->GetSelectedItemCount();
    okButton->Enable(chosen == 1);
    downloadToChosenButton->Enable(chosen > 0);
    runStopChosenButton->Enable(chosen > 0);
    ShowCount();
}

void DeviceListFrame::OnChooseDevice(wxCommandEvent&) {
    // Several chosen rows are for the commands that serve them all, not for a connection.
    if (deviceTable->GetSelectedItemCount() != 1) return;
    const int row = GetSelectedRow();
    if (row < 0) return;
    const std::string hardware = Narrow(GetCellText(row, HardwareText));

    ConnectController(seam_, Narrow(GetCellText(row, IpAddressText)), Narrow(GetCellText(row, AdapterIpText)));
    currentController->hardware = hardware;
    currentController->serialNumber = Narrow(GetCellText(row, SerialNumberText));
    EndModal(wxOK);
}

void DeviceListFrame::OnCancelClick(wxCommandEvent&) { EndModal(wxCANCEL); }

void DeviceListFrame::OnChosenCommand(wxCommandEvent& event) {
    if (deviceTable->GetSelectedItemCount() > 0) EndModal(event.GetId());
}

void DeviceListFrame::OnScanClick(wxCommandEvent&) { Scan(ChosenDevices()); }

void DeviceListFrame::Scan(const std::vector<DeviceInfo>& chosenBefore) {
    activeDeviceList = this;
    deviceTable->DeleteAllItems();
    devices_.clear();
    shown_.clear();
    {
        wxBusyCursor busy;
        DiscoverDevices(seam_, AddDeviceToList, &scanNotes);
    }
    // The rows chosen before stay chosen when their devices answer again;
    // otherwise the connected controller is chosen, so that Enter keeps it;
    // with none connected, the first row: Enter connects to it.
    std::vector<std::size_t> choice = FindDevices(chosenBefore);
    if (choice.empty())
        if (const auto connected = ConnectedDevice()) choice.push_back(*connected);
    if (choice.empty() && !currentController && !shown_.empty()) choice.push_back(shown_.front());
    SelectDevices(choice);
    if (IsShown()) filterBox->SetFocus();
}

void DeviceListFrame::OnFilterText(wxCommandEvent&) {
    ShowRows();
    // A row that the filter names exactly is chosen, else the one chosen
    // before when it still shows, else the first: Enter connects to it.
    const wxString filter = FilterText(filterBox->GetValue());
    std::optional<std::size_t> choice = SelectedDevice();
    for (const std::size_t device : shown_)
        if (!filter.empty() && DeviceRowNamedBy(devices_[device], filter)) {
            choice = device;
            break;
        }
    if (!choice && !shown_.empty()) choice = shown_.front();
    SelectDevice(choice);
}

void DeviceListFrame::SelectRow(long row, bool adding) {
    addingToChoice_ = adding;
    deviceTable->SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                              wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    deviceTable->EnsureVisible(row);
    addingToChoice_ = false;
}

void DeviceListFrame::SelectAllRows() {
    addingToChoice_ = true;
    for (long row = 0; row < deviceTable->GetItemCount(); ++row)
        deviceTable->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    addingToChoice_ = false;
    EnableChoiceButtons();
}

void DeviceListFrame::MoveSelection(int rows) {
    if (shown_.empty()) return;
    const long last = static_cast<long>(shown_.size()) - 1;
    const int selected = GetSelectedRow();
    SelectDevice(shown_[selected < 0 ? 0 : std::clamp<long>(selected + rows, 0, last)]);
}

void DeviceListFrame::OnColumnClick(wxListEvent& event) {
    const int column = event.GetColumn();
    if (column < 0 || column >= DeviceInfoTextCount) return;
    // A second click on the same column turns the order round.
    sortDescending_ = column == sortColumn_ && !sortDescending_;
    sortColumn_ = static_cast<DeviceInfoText>(column);
    ShowRows();
    ShowSortOrder();
}

void DeviceListFrame::ShowSortOrder() { deviceTable->ShowSortIndicator(sortColumn_, !sortDescending_); }
