#include "app/build_page.h"

#include <vector>

#include <wx/caret.h>
#include <wx/filename.h>
#include <wx/mimetype.h>
#include <wx/utils.h>

#include "app/compiler_diagnostic.h"
#include "app/idle_walks.h"
#include "macro_build/build_folder.h"

namespace {

wxTextAttr DiagnosticStyle(bool error) {
    wxTextAttr style;
    style.SetTextColour(error ? wxColour(160, 0, 0) : wxColour(130, 80, 0));
    style.SetBackgroundColour(error ? wxColour(255, 225, 225) : wxColour(255, 244, 200));
    return style;
}

// The line of the text around a position.
wxString LineAround(const wxString& text, long position) {
    if (position < 0 || position > static_cast<long>(text.length())) return wxEmptyString;
    const size_t before = text.rfind('\n', position > 0 ? position - 1 : 0);
    const size_t start = before == wxString::npos || position == 0 ? 0 : before + 1;
    const size_t end = text.find('\n', start);
    return text.substr(start, end == wxString::npos ? wxString::npos : end - start);
}

}  // namespace

BuildPage::BuildPage(wxRichTextCtrl& pane) : pane_(pane) {
    wxTextAttr fixed;
    fixed.SetFont(wxFontInfo(pane.GetFont().GetPointSize()).Family(wxFONTFAMILY_TELETYPE));
    pane_.SetBasicStyle(fixed);
    pane_.SetDefaultStyle(fixed);
    pane_.Bind(wxEVT_LEFT_DCLICK, &BuildPage::OnDoubleClick, this);
    // The pane does its work in its idle time: it asks for idle events when
    // the program sends them only to those who ask. Most of that work follows
    // an event, and so a walk; the layout of a long text after a resize (and
    // of images) waits for time to pass, through passes nothing else woke.
    MainWindowIdleWalks().SendIdleEventsTo(
        pane_, [this] { return pane_.GetFullLayoutRequired() || pane_.GetDelayedImageProcessingRequired(); });
#ifdef __WXGTK__
    // The pane is read-only: its caret marks the place without blinking.
    // Each blink redrew the whole pane, most of what the idle window cost.
    // (Only this pane draws its own caret here; Windows keeps the system's.)
    wxCaret::SetBlinkTime(0);
#endif
}

void BuildPage::Write(const wxString& text) {
    AppendPlainFromHere();
    pane_.WriteText(text);
    HighlightCompleteLines();
}

void BuildPage::WriteVerdict(const wxString& text, const wxColour& colour) {
    AppendPlainFromHere();
    pane_.BeginBold();
    pane_.BeginTextColour(colour);
    pane_.WriteText(text);
    pane_.EndStyle();
    pane_.EndStyle();
    pane_.SetForegroundColour(*wxBLACK);
    pane_.Refresh();
}

void BuildPage::AppendPlainFromHere() {
    pane_.SetInsertionPointEnd();  // which takes on the style at the end
    pane_.SetDefaultStyle(pane_.GetBasicStyle());
}

void BuildPage::Clear() {
    pane_.Clear();
    highlightedTo_ = 0;
}

void BuildPage::HighlightCompleteLines() {
    const long end = pane_.GetLastPosition();
    if (end < highlightedTo_) highlightedTo_ = 0;  // the pane was cleared behind our back
    const wxString text = pane_.GetRange(highlightedTo_, end);
    size_t start = 0, newline;
    while ((newline = text.find('\n', start)) != wxString::npos) {
        if (const auto diagnostic = ParseCompilerDiagnostic(text.substr(start, newline - start))) {
            const long from = highlightedTo_ + static_cast<long>(start);
            pane_.SetStyle(wxRichTextRange(from, highlightedTo_ + static_cast<long>(newline) - 1),
                           DiagnosticStyle(diagnostic->error));
        }
        start = newline + 1;
    }
    highlightedTo_ += static_cast<long>(start);
}

void BuildPage::OnDoubleClick(wxMouseEvent& event) {
    event.Skip();  // the word under the mouse is selected as usual
    long position = 0;
    if (pane_.HitTest(event.GetPosition(), &position) == wxTE_HT_UNKNOWN) return;
    const auto diagnostic = ParseCompilerDiagnostic(LineAround(pane_.GetValue(), position));
    if (!diagnostic) return;
    // A relative name is the build's own, from inside the build folder.
    wxFileName file(diagnostic->file);
    file.MakeAbsolute(BuildFolder());
    OpenSourceAt(file.GetFullPath(), diagnostic->line);
}

bool OpenSourceAt(const wxString& file, long line) {
    wxString editor;
    if (wxGetEnv("ZARVO_EDITOR", &editor) && !editor.Trim().Trim(false).empty()) {
        const std::vector<wxString> command = EditorCommand(editor, file, line);
        std::vector<wxWCharBuffer> words;
        for (const wxString& word : command) words.push_back(word.wc_str());
        std::vector<const wchar_t*> argv;
        for (const wxWCharBuffer& word : words) argv.push_back(word.data());
        argv.push_back(nullptr);
        // The words go to the program as they are; no shell reads them.
        return wxExecute(argv.data(), wxEXEC_ASYNC) > 0;
    }
    return wxLaunchDefaultApplication(file);
}
