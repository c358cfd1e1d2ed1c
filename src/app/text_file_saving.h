#pragma once
// Saving a page's text: the save dialog, and a file written whole or not at
// all, with an error box that names the file and the system's reason.

#include <string>

#include <wx/string.h>
#include <wx/window.h>

// The path the user chose in a save dialog (replacing a file is asked
// first); empty when the dialog was cancelled.
wxString AskSavePath(wxWindow* parent, const wxString& title, const wxString& fileName, const char* filter);

// The bytes as the file; false, after the error box, when they cannot all
// be written (an older file there stays as it was).
bool SaveTextFile(wxWindow* parent, const wxString& path, const std::string& bytes);
