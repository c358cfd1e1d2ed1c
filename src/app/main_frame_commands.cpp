#include "app/main_frame.h"

void MainFrame::OnRunClick(wxCommandEvent&) {}
void MainFrame::OnAutorunClick(wxCommandEvent&) {}
void MainFrame::OnVerifyClick(wxCommandEvent&) {}
void MainFrame::OnUploadClick(wxCommandEvent&) {}
void MainFrame::OnDownloadClick(wxCommandEvent&) {}
void MainFrame::OnClearClick(wxCommandEvent&) {}
