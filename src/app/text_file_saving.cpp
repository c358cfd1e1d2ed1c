/*
 * Choosing a path and writing to it are separate steps: a cancelled dialog gives an empty path,
 * which SaveTextFile does not check for, so the caller has to stop there.
 */
#include "app/text_file_saving.h"

#include <wx/filedlg.h>
#include <wx/msgdlg.h>

#include "app/file_dialog_filter.h"
#include "platform/path_text.h"
#include "platform/whole_file.h"

wxString AskSavePath(wxWindow* parent, const wxString& title, const wxString& fileName, const char* filter) {
    wxFileDialog dialog(parent, title, wxEmptyString, fileName, ToolkitFileFilter(filter),
                        wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    return dialog.ShowModal() == wxID_OK ? dialog.GetPath() : wxString();
}

bool SaveTextFile(wxWindow* parent, const wxString& path, const std::string& bytes) {
    const platform::FileWriteOutcome written = platform::WriteWholeFile(platform::NarrowPath(path), bytes);
    if (written.Done()) return true;
    // Only the fixed sentence goes through translation; path and reason are joined on afterwards.
    wxMessageBox(_("Cannot write the file") + "\n\n" + path + "\n(" + wxString::FromUTF8(written.reason) + ")",
                 "",
                 wxOK | wxICON_ERROR, parent);
    return false;
}
