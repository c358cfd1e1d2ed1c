#pragma once
// The "Network Devices" window: the controllers a scan found, and the choice
// of the one to connect to.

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
    // window's seam; the caller shows it modally.
    explicit DeviceListFrame(MainFrame* parent);
    // Remembers the window's size and column widths when the user changed them.
    ~DeviceListFrame() override;

    // The first selected row; -1 when none is.
    int GetSelectedRow();
    wxString GetCellText(int row, int column);

    void OnSelectionChanged(wxListEvent& event);
    // OK, a double click or Enter on a row: the selected device becomes the
    // connected controller.
    void OnChooseDevice(wxCommandEvent& event);
    void OnCancelClick(wxCommandEvent& event);
    void OnScanClick(wxCommandEvent& event);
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

    wxListCtrl* deviceTable;
    // What the last scan left out: adapters beyond its table, controllers beyond its list.
    ScanNotes scanNotes;
    wxButton* okButton;       // "OK"
    wxButton* cancelButton;   // "Cancel"
    wxButton* scanButton;     // "Scan Network"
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
    // Selects the row that shows the device (none: no row is selected).
    void SelectDevice(std::optional<std::size_t> device);
    // The device as listed now: the same address through the same adapter.
    std::optional<std::size_t> FindDevice(const std::string& address, const std::string& adapter);
    // The connected controller's row; none when no controller is connected
    // or it did not answer.
    std::optional<std::size_t> ConnectedDevice();
    // Selects the row and shows it.
    void SelectRow(long row);
    // Moves the selection by so many rows (Up, Down, Page Up and Page Down in the filter).
    void MoveSelection(int rows);

    std::vector<DeviceInfo> devices_;  // every answer of the last scan, as they came
    std::vector<std::size_t> shown_;   // the rows of the list, in order: indices into devices_
    DeviceInfoText sortColumn_ = IpAddressText;
    bool sortDescending_ = false;
    Arrangement opened_;  // as the window opened: remembered again only when changed
};

// The window whose list receives the devices of the running scan.
extern DeviceListFrame* activeDeviceList;

// Takes the device into activeDeviceList's list; the scan's sink.
void AddDeviceToList(DeviceInfo& device);
