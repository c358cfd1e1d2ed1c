#pragma once
// A notebook page whose controls are made when it is first shown: a window
// that never shows the page pays nothing for them, neither the memory of
// their toolkit widgets nor their restyling when a command disables the
// notebook.

#include <functional>

#include <wx/bookctrl.h>

void CreateOnFirstShow(wxBookCtrlBase& book, wxWindow& page, std::function<void()> create);
