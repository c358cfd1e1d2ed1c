#pragma once
// The one way the core reaches the main window: what the window shows,
// including the builds the core runs. The main window implements it with its controls; tests
// implement it by recording every call.

#include <wx/filename.h>
#include <wx/string.h>

#include "seam/outcome.h"

// The passes of long work the gauge shows, each with its own range.
enum class ProgressPass { Download, Verify, Upload };

// "download", "verify", "upload".
const char* PassName(ProgressPass pass);

struct Rgb {
    unsigned char red, green, blue;
};

class WindowSeam {
public:
    virtual ~WindowSeam() = default;

    // A modal message box with the outcome's text; parented puts it over the
    // main window. Returns the answer (wxOK, wxYES, wxNO, ...). A question
    // (wxYES_NO) carries the outcome a No leads to.
    virtual int ShowMessage(const Outcome& outcome, const wxString& caption, long style, bool parented) = 0;

    // The progress gauge; a new range starts the pass.
    virtual void SetGaugeRange(int range, ProgressPass pass) = 0;
    virtual int GaugeRange() const = 0;
    virtual void SetGaugeValue(int value) = 0;

    // The Output page's message pane: append at the end and scroll there.
    virtual void AppendOutput(const wxString& text) = 0;

    // The program box: SetProgramText clears it, redraws it and sets the text.
    virtual void SetProgramText(const wxString& text) = 0;
    virtual void AppendProgramText(const wxString& text) = 0;
    // A download that had no answer starts again from its beginning: the
    // program box says which attempt this is.
    virtual void ShowDownloadAttempt(int attempt, int attempts) {
        AppendProgramText(wxString::Format("\nattempt %d of %d", attempt, attempts));
    }

    // The controller acknowledged a download's end: it holds the whole new
    // macro now, which the verify reads back next.
    virtual void DownloadCompleted() {}

    // The Build page's report pane.
    virtual void SelectBuildPage() = 0;
    virtual void ClearBuildPane() = 0;
    virtual void WriteBuildText(const wxString& text) = 0;
    // Writes text in a bold span of the colour, then sets the pane's text colour
    // back to black and repaints it.
    virtual void WriteBuildVerdict(const wxString& text, Rgb colour) = 0;

    virtual void BeginBusyCursor() = 0;
    virtual void EndBusyCursor() = 0;

    // A build of the C source starts, and ends with its result (0, the
    // build's exit code, or BuildCancelled): a window may offer its Cancel
    // meanwhile. The log and the verdict go to the Build page as above.
    virtual void BuildStarted(const wxFileName& /*source*/) {}
    virtual void BuildEnded(int /*result*/) {}

    // Called often while long work waits for a reply or pauses to pace the
    // controller, and must return quickly: the front-end handles what keeps it
    // alive (paint and timer events, at a rate of its choosing), but never
    // user input and never a command of its own.
    virtual void KeepAlive() {}

    // Asked often while a build runs: true once the user asked to cancel it.
    virtual bool CancelBuildRequested() { return false; }
};

// The window the core talks to; a silent one until the program installs its own.
WindowSeam& Window();
void SetWindow(WindowSeam* window);

// Holds the busy cursor for the life of the object.
class ScopedBusyCursor {
public:
    ScopedBusyCursor() { Window().BeginBusyCursor(); }
    ~ScopedBusyCursor() { Window().EndBusyCursor(); }
    ScopedBusyCursor(const ScopedBusyCursor&) = delete;
    ScopedBusyCursor& operator=(const ScopedBusyCursor&) = delete;
};
