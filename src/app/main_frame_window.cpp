#include "app/main_frame_window.h"

#include <algorithm>

#include <wx/msgdlg.h>
#include <wx/utils.h>

#include "app/main_frame.h"

int MainFrameWindow::ShowMessage(const wxString& text, const wxString& caption, long style, bool parented) {
    return wxMessageBox(text, caption, style, parented ? &frame_ : nullptr);
}

void MainFrameWindow::SetGaugeRange(int range) { frame_.Gauge1->SetRange(range); }

int MainFrameWindow::GaugeRange() const { return frame_.Gauge1->GetRange(); }

void MainFrameWindow::SetGaugeValue(int value) {
    // The gauge ignores a value past its range; the last block of a transfer
    // can overshoot, and a full gauge is what it means.
    frame_.Gauge1->SetValue(std::clamp(value, 0, frame_.Gauge1->GetRange()));
}

void MainFrameWindow::AppendOutput(const wxString& text) {
    frame_.TextCtrl1->AppendText(text);
    frame_.TextCtrl1->ShowPosition(frame_.TextCtrl1->GetLastPosition());
}

void MainFrameWindow::SetProgramText(const wxString& text) {
    frame_.TextCtrl2->Clear();
    frame_.TextCtrl2->Refresh();
    frame_.TextCtrl2->SetValue(text);
}

void MainFrameWindow::AppendProgramText(const wxString& text) { frame_.TextCtrl2->AppendText(text); }

void MainFrameWindow::SelectBuildPage() { frame_.Notebook1->SetSelection(0); }

void MainFrameWindow::ClearBuildPane() { frame_.RichTextCtrl1->Clear(); }

void MainFrameWindow::WriteBuildText(const wxString& text) { frame_.RichTextCtrl1->WriteText(text); }

void MainFrameWindow::WriteBuildVerdict(const wxString& text, Rgb colour) {
    wxRichTextCtrl& pane = *frame_.RichTextCtrl1;
    pane.BeginBold();
    pane.BeginTextColour(wxColour(colour.red, colour.green, colour.blue));
    pane.WriteText(text);
    pane.EndStyle();
    pane.EndStyle();
    pane.SetForegroundColour(*wxBLACK);
    pane.Refresh();
}

void MainFrameWindow::BeginBusyCursor() { wxBeginBusyCursor(); }

void MainFrameWindow::EndBusyCursor() { wxEndBusyCursor(); }

int MainFrameWindow::CompileMacro(const wxFileName& source) { return frame_.CompileMacro(source); }
