#include "app/build_progress_dialog.h"

#include <wx/sizer.h>
#include <wx/stattext.h>

#include "app/layout_sizes.h"

const long BuildProgressDialog::ID_CANCELBUTTON = wxNewId();

namespace {

// The macro box of the main window, where the dialog stands.
const wxPoint MacroBoxCorner(8, 272);

}  // namespace

BuildProgressDialog::BuildProgressDialog(wxWindow* parent, const wxString& sourceName)
    : wxDialog(parent, wxID_ANY, "Build", wxDefaultPosition, wxDefaultSize, wxCAPTION | wxCLOSE_BOX,
               "BuildProgress") {
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(new wxStaticText(this, wxID_ANY, "Building " + sourceName + " ..."), 0, wxALL, 10);
    cancelButton_ = new wxButton(this, ID_CANCELBUTTON, "Cancel", wxDefaultPosition, LayoutButtonSize, 0,
                                 wxDefaultValidator, "CancelButton");
    column->Add(cancelButton_, 0, wxALIGN_RIGHT | wxLEFT | wxRIGHT | wxBOTTOM, 10);
    SetSizerAndFit(column);

    Bind(wxEVT_BUTTON, &BuildProgressDialog::OnCancelClick, this, ID_CANCELBUTTON);
    Bind(wxEVT_CLOSE_WINDOW, &BuildProgressDialog::OnClose, this);
    if (parent != nullptr) Move(parent->ClientToScreen(MacroBoxCorner));
    Show();
}

void BuildProgressDialog::OnCancelClick(wxCommandEvent&) { Cancel(); }

// The window goes when the build has ended, not before.
void BuildProgressDialog::OnClose(wxCloseEvent& event) {
    if (event.CanVeto()) event.Veto();
    Cancel();
}

void BuildProgressDialog::Cancel() {
    cancelled_ = true;
    cancelButton_->SetLabel("Cancelling");
    cancelButton_->Disable();
}
