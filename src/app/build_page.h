#pragma once
// The Build page: the build log in a fixed-width font, so the compiler's
// caret lines point at the right column, its diagnostics highlighted, and a
// double click on one opening the source at that line.

#include <wx/richtext/richtextctrl.h>

class BuildPage {
public:
    explicit BuildPage(wxRichTextCtrl& pane);

    // Appends log text; a line is highlighted once it is complete.
    void Write(const wxString& text);
    // Appends the build's verdict, bold in its colour.
    void WriteVerdict(const wxString& text, const wxColour& colour);
    void Clear();

private:
    // A click in the log moves the caret there and takes on the style under
    // it (an error's highlight): what the log adds goes at its end, plain.
    void AppendPlainFromHere();
    void HighlightCompleteLines();
    void OnDoubleClick(wxMouseEvent& event);

    wxRichTextCtrl& pane_;
    long highlightedTo_ = 0;  // the pane's text before this is highlighted
};

// Opens the file at the line in the editor ZARVO_EDITOR names, or else
// with the system's default application for the file; false when neither starts.
bool OpenSourceAt(const wxString& file, long line);
