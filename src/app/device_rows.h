#pragma once
// How the device list orders and filters its rows: addresses by their
// octets, serial numbers and hardware words as hexadecimal numbers, and a
// filter that any of a row's texts can match.

#include <string>

#include <wx/string.h>

#include "discovery/device_info.h"

// Negative, zero or positive as a comes before, with or after b in the
// column. A text that is not of the column's kind (no address, no
// hexadecimal number) comes after those that are, in natural order.
int CompareDeviceTexts(DeviceInfoText column, const std::string& a, const std::string& b);

// A total order of rows: by the column (turned round when descending), then
// by address, adapter and the other texts, so that the rows show in one
// order whatever order their replies came in.
bool DeviceRowBefore(const DeviceInfo& a, const DeviceInfo& b, DeviceInfoText column, bool descending);

// The filter as the rows are matched with it: without surrounding blanks.
wxString FilterText(const wxString& typed);
// Whether one of the row's texts holds the filter, ignoring case; an empty
// filter matches every row.
bool DeviceRowMatches(const DeviceInfo& device, const wxString& filter);
// Whether one of the row's texts is the filter, ignoring case.
bool DeviceRowNamedBy(const DeviceInfo& device, const wxString& filter);
