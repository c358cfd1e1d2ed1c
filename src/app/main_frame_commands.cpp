// The buttons of the main window other than Connect: each checks for a
// controller, asks for a file where it needs one, and hands over to the
// controller's operation, which reports its own failures.
#include <wx/msgdlg.h>

#include "app/file_dialog_filter.h"
#include "app/long_command.h"
#include "app/build_page.h"
#include "app/main_frame.h"
#include "app/plot_page.h"
#include "controller/zarvo.h"
#include "platform/path_text.h"
#include "transfer/macro_image.h"

namespace {

const char* const NoControllerMessage = "IP Address not available.\nPlease Click on 'Connect' to find IP address";
const char* const UploadFilter = "Macro (*.bas)|*.bas|All Files (*.*)|*.*||";
const char* const CSourceFilter = "C Macro (*.c)|*.c|All Files (*.*)|*.*||";
constexpr int OutputPage = 1;
constexpr int PlotPageIndex = 2;

bool IsCSource(const std::string& path) {
    return !path.empty() && wxFileName(platform::WidePath(path)).GetExt().Upper() == "C";
}

}  // namespace

void MainFrame::OnRunClick(wxCommandEvent&) {
    if (!currentController) return;
    notebook->SetSelection(OutputPage);
    currentController->ToggleRun();
}

void MainFrame::OnAutorunClick(wxCommandEvent&) {
    if (currentController) currentController->ToggleAutorun();
}

void MainFrame::OnVerifyClick(wxCommandEvent&) {
    if (!currentController) return;
    {
        const LongCommand verifying(*this);
        if (currentController->VerifyMacro())
            wxMessageBox(_("Verification Success"), "", wxOK | wxICON_INFORMATION, this);
    }
    RenewMacroDescription();
}

void MainFrame::OnUploadClick(wxCommandEvent&) {
    if (!currentController) {
        wxMessageBox(_(NoControllerMessage), "", wxOK | wxICON_ERROR, this);
        return;
    }
    wxFileDialog dialog(this, _("Select file"), wxEmptyString, wxEmptyString, ToolkitFileFilter(UploadFilter),
                        wxFD_SAVE | wxFD_OVERWRITE_PROMPT, wxDefaultPosition, wxDefaultSize, "filedlg");
    if (dialog.ShowModal() != wxID_OK) return;
    const LongCommand uploading(*this);
    if (currentController->UploadMacro(wxFileName(dialog.GetPath())))
        wxMessageBox(_("Upload Complete"), "", wxOK | wxICON_INFORMATION, this);
}

wxFileDialog& MainFrame::DownloadDialog() {
    if (!downloadDialog)
        downloadDialog = new wxFileDialog(this, _("Select file"), wxEmptyString, wxEmptyString,
                                          wxFileSelectorDefaultWildcardStr, wxFD_OPEN, wxDefaultPosition,
                                          wxDefaultSize, "wxFileDialog");
    return *downloadDialog;
}

void MainFrame::OnDownloadClick(wxCommandEvent&) {
    if (!currentController) {
        wxMessageBox(_(NoControllerMessage), "", wxOK | wxICON_EXCLAMATION, this);
        return;
    }
    wxFileDialog& dialog = DownloadDialog();
    dialog.SetWildcard(ToolkitFileFilter(currentController->fileWildcard));
    if (dialog.ShowModal() == wxID_OK) DownloadFile(platform::NarrowPath(dialog.GetPath()));
}

void MainFrame::OnDownloadAgain(wxCommandEvent& event) {
    if (!currentController || lastChosenFile_.empty()) return OnDownloadClick(event);
    DownloadFile(lastChosenFile_);
}

void MainFrame::OnBuildOnly(wxCommandEvent&) {
    // The build asks the controller for its memory windows.
    if (!currentController) {
        wxMessageBox(_(NoControllerMessage), "", wxOK | wxICON_EXCLAMATION, this);
        return;
    }
    std::string source = lastChosenFile_;
    if (!IsCSource(source)) {
        wxFileDialog& dialog = DownloadDialog();
        dialog.SetWildcard(ToolkitFileFilter(CSourceFilter));
        if (dialog.ShowModal() != wxID_OK) return;
        source = platform::NarrowPath(dialog.GetPath());
        if (!IsCSource(source)) {
            wxMessageBox(_("Only a C source (.c) can be built."), "", wxOK | wxICON_EXCLAMATION, this);
            return;
        }
    }
    lastChosenFile_ = source;
    downloadVerdict->SetLabel(wxEmptyString);
    const LongCommand building(*this);
    buildPage_->Clear();
    CompileMacro(wxFileName(platform::WidePath(source)));
}

void MainFrame::OnClearClick(wxCommandEvent&) {
    // Clears the page shown.
    switch (notebook->GetSelection()) {
        case 0: buildPage_->Clear(); break;
        case OutputPage: ClearOutput(); break;
        case PlotPageIndex: plotPage->Clear(); break;
        // The Fleet page keeps its rows: its report is written from them.
        default: break;
    }
}
