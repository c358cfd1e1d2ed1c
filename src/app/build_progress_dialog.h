#pragma once
// The small window that stands beside a running build: what is being built,
// and a Cancel button. The main window takes no input meanwhile.

#include <wx/button.h>
#include <wx/dialog.h>

class BuildProgressDialog : public wxDialog {
public:
    // Shows itself over the main window's macro box, without taking the focus from the log.
    BuildProgressDialog(wxWindow* parent, const wxString& sourceName);

    // Whether the user asked to cancel the build (Cancel, or closing this window).
    bool Cancelled() const { return cancelled_; }

    static const long ID_CANCELBUTTON;

private:
    void OnCancelClick(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);
    void Cancel();

    wxButton* cancelButton_;
    bool cancelled_ = false;
};
