#pragma once
// The "Network Devices" window: the controllers a scan found, the choice of
// the one to connect to, and of several to download to or to run and stop.

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/listctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "discovery/device_info.h"
#include "discovery/discover_devices.h"

class MainFrame;
class WindowSeam;

class DeviceListFrame : public wxDialog {
public:
    // Builds the window and runs the first scan, both reporting to the main
    // window's seam; the caller shows it modally. The controllers chosen
    // before come chosen again when they answer.
    // Enter presses the button of enterCommand: OK, or one of the commands
    // for the chosen rows when the window was opened for it.
    explicit DeviceListFrame(MainFrame* parent, const std::vector<DeviceInfo>& chosenBefore = {},
                             long enterCommand = ID_BUTTON2);
    // Remembers the window's size and column widths when the user changed them.
    ~DeviceListFrame() override;

    // The first selected row; -1 when none is.
    int GetSelectedRow();
    wxString GetCellText(int row, int column);
    // The controllers of the chosen rows, in the list's order.
    std::vector<DeviceInfo> ChosenDevices();

    void OnSelectionChanged(wxListEvent& event);
    // OK, a double click or Enter on a row: the selected device becomes the
    // connected controller.
    void OnChooseDevice(wxCommandEvent& event);
    void OnCancelClick(wxCommandEvent& event);
    void OnScanClick(wxCommandEvent& event);
    // "Download to selected..." and "Run/Stop selected": the window ends with
    // the button's identifier as its result; ChosenDevices says for which.
    void OnChosenCommand(wxCommandEvent& event);
    // A click on a column's heading sorts the rows by it.
    void OnColumnClick(wxListEvent& event);
    // The filter changed: the list shows the rows that match it.
    void OnFilterText(wxCommandEvent& event);

    // Takes the device into the list, at its place in the list's order; shown
    // when the filter matches it.
    void AddDevice(const DeviceInfo& device);

    static const long ID_LISTCTRL1;
    static const long ID_BUTTON2;
    static const long ID_BUTTON1;
    static const long ID_BUTTON3;
    static const long ID_TEXTCTRL1;
    static const long ID_STATICTEXT1;
    static const long ID_BUTTON4;  // "Download to selected..."
    static const long ID_BUTTON5;  // "Run/Stop selected"

    wxListCtrl* deviceTable;
    // What the last scan left out: adapters beyond its table, controllers beyond its list.
    ScanNotes scanNotes;
    wxButton* okButton;       // "OK"
    wxButton* cancelButton;   // "Cancel"
    wxButton* scanButton;     // "Scan Network"
    wxButton* downloadToChosenButton;  // "Download to selected..."
    wxButton* runStopChosenButton;     // "Run/Stop selected"
    wxTextCtrl* filterBox;    // the filter
    wxStaticText* countText;  // how many controllers answered

private:
    WindowSeam& seam_;  // the main window's
    // The size and column widths, in pixels at the standard resolution.
    struct Arrangement {
        wxSize client;
        std::array<int, DeviceInfoTextCount> columns{};
        bool operator==(const Arrangement& other) const {
            return client == other.client && columns == other.columns;
        }
    };

    void LayOut();
    // Runs a scan; the devices chosen before that answer again come chosen.
    void Scan(const std::vector<DeviceInfo>& chosenBefore);
    // Opens tall enough for this many rows.
    void FitRows(int rows);
    Arrangement CurrentArrangement();
    void RestoreArrangement();
    void RememberArrangement();

    void InsertRow(long row, const DeviceInfo& device);
    // Fills the list anew from the devices: those the filter matches, in order.
    void ShowRows();
    void ShowCount();
    // The heading of the column the rows are sorted by shows which way.
    void ShowSortOrder();
    // The device of the selected row, as an index into devices_.
    std::optional<std::size_t> SelectedDevice();
    // The devices of every selected row, in the list's order.
    std::vector<std::size_t> SelectedDevices();
    // Selects the row that shows the device, and no other (none: no row is selected).
    void SelectDevice(std::optional<std::size_t> device);
    // Selects the rows that show the devices, and no others.
    void SelectDevices(const std::vector<std::size_t>& devices);
    // The devices listed now that were chosen before: the same address through the same adapter.
    std::vector<std::size_t> FindDevices(const std::vector<DeviceInfo>& chosen);
    // The device as listed now: the same address through the same adapter.
    std::optional<std::size_t> FindDevice(const std::string& address, const std::string& adapter);
    // The connected controller's row; none when no controller is connected
    // or it did not answer.
    std::optional<std::size_t> ConnectedDevice();
    // Selects the row and shows it; with adding, the rows chosen stay chosen.
    void SelectRow(long row, bool adding = false);
    // A row chosen on its own replaces the choice; see OnRowSelected.
    void OnRowSelected(wxListEvent& event);
    // Ctrl+A in the list: every row the filter shows.
    void SelectAllRows();
    // OK takes one chosen row; the commands for several take any.
    void EnableChoiceButtons();
    // Moves the selection by so many rows (Up, Down, Page Up and Page Down in the filter).
    void MoveSelection(int rows);

    std::vector<DeviceInfo> devices_;  // every answer of the last scan, as they came
    std::vector<std::size_t> shown_;   // the rows of the list, in order: indices into devices_
    DeviceInfoText sortColumn_ = IpAddressText;
    bool sortDescending_ = false;
    Arrangement opened_;  // as the window opened: remembered again only when changed
    // The user's gesture (Ctrl or Shift held, the Space bar) or the window
    // itself adds rows to the choice just now.
    bool addingToChoice_ = false;
    long enterCommand_;
};

// The window whose list receives the devices of the running scan.
extern DeviceListFrame* activeDeviceList;

// Takes the device into activeDeviceList's list; the scan's sink.
void AddDeviceToList(DeviceInfo& device);
