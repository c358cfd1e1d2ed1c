// The Output page's text: the macro's messages as they came, with their
// arrival times when asked, and saved as UTF-8 text as the page shows it.
#include "app/main_frame.h"
#include "app/text_file_saving.h"

namespace {

const char* const TextFilter = "Text files (*.txt)|*.txt|All Files (*.*)|*.*||";

}  // namespace

void MainFrame::AppendOutput(const wxString& text) { ShowOutput(outputLog_.Add(wxDateTime::UNow(), text)); }

void MainFrame::ShowOutput(const wxString& shown) {
    if (!outputText || shown.empty()) return;
    outputText->AppendText(shown);
    outputText->ShowPosition(outputText->GetLastPosition());
}

void MainFrame::ClearOutput() {
    outputLog_.Clear();
    if (outputText) outputText->Clear();
}

void MainFrame::ShowOutputTimes(bool shown) {
    outputLog_.ShowTimes(shown);
    if (!outputText) return;
    outputText->Clear();
    ShowOutput(outputLog_.Text());
}

wxString MainFrame::OutputText() const { return outputText ? outputText->GetValue() : outputLog_.Text(); }

void MainFrame::OnSaveOutput(wxCommandEvent&) {
    const wxString path = AskSavePath(this, wxString::FromUTF8("Save output\xE2\x80\xA6"), "output.txt", TextFilter);
    if (!path.empty()) SaveTextFile(this, path, OutputText().utf8_string());
}
