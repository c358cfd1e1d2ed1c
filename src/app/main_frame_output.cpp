// The Output page's text: the macro's messages as they came, with their
// arrival times when asked, and saved as UTF-8 text as the page shows it.
#include <utility>

#include "app/main_frame.h"
#include "app/text_file_saving.h"

namespace {

const char* const TextFilter = "Text files (*.txt)|*.txt|All Files (*.*)|*.*||";

}  // namespace

void MainFrame::AppendOutput(const wxString& text) { ShowOutput(outputLog_.Add(wxDateTime::UNow(), text)); }

void MainFrame::ShowOutput(const wxString& shown) {
    if (!outputText || shown.empty()) return;
    // Text for a hidden page waits for it: appending lays out the text, and
    // the window around it, again.
    if (notebook->GetCurrentPage() != outputPage) {
        unshownOutput_ += shown;
        return;
    }
    outputText->AppendText(shown);
    outputText->ShowPosition(outputText->GetLastPosition());
}

void MainFrame::CatchUpOutputPage() {
    RenewValueBoxes();
    ShowOutput(std::exchange(unshownOutput_, wxString()));
}

void MainFrame::ClearOutput() {
    outputLog_.Clear();
    unshownOutput_.clear();
    if (outputText) outputText->Clear();
}

void MainFrame::ShowOutputTimes(bool shown) {
    outputLog_.ShowTimes(shown);
    if (!outputText) return;
    unshownOutput_.clear();
    outputText->Clear();
    ShowOutput(outputLog_.Text());
}

wxString MainFrame::OutputText() const {
    return outputText ? outputText->GetValue() + unshownOutput_ : outputLog_.Text();
}

void MainFrame::OnSaveOutput(wxCommandEvent&) {
    const wxString path = AskSavePath(this, wxString::FromUTF8("Save output\xE2\x80\xA6"), "output.txt", TextFilter);
    if (!path.empty()) SaveTextFile(this, path, OutputText().utf8_string());
}
