#pragma once
// The "Network Devices" window: the controllers a scan found, and the choice
// of the one to connect to.

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/listctrl.h>

#include <string>
#include <vector>

#include "discovery/device_info.h"
#include "discovery/discover_devices.h"

class DeviceListFrame : public wxDialog {
public:
    // Builds the window and runs the first scan; the caller shows it modally.
    explicit DeviceListFrame(wxWindow* parent);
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

    static const long ID_LISTCTRL1;
    static const long ID_BUTTON2;
    static const long ID_BUTTON1;
    static const long ID_BUTTON3;

    wxListCtrl* ListCtrl1;
    // What the last scan left out: adapters beyond its table, controllers beyond its list.
    ScanNotes scanNotes;
    wxButton* Button2;  // "OK"
    wxButton* Button1;  // "Cancel"
    wxButton* Button3;  // "Scan Network"

private:
    void LayOut();
    // Selects the row and gives it the keyboard.
    void SelectRow(long row);

    int sortColumn_ = -1;
    bool sortDescending_ = false;
};

// The window whose list receives the devices of the running scan.
extern DeviceListFrame* activeDeviceList;

// Appends the device as a row of activeDeviceList's list; the scan's sink.
void AddDeviceToList(DeviceInfo& device);
