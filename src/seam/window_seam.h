#pragma once
// The one way the core reaches its front-end: what the window shows,
// including the builds the core runs. Every session is handed the sink it
// reports to when it is made, and every core function that shows anything is
// handed one, directly or through the connection it works on; the core keeps
// none of its own. The main window implements it with its controls, zarvo
// with its terminal, tests by recording every call.
//
// A session calls its sink only from the thread that runs the session: a
// sink shared by sessions on several threads guards itself.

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
    // main window. Returns the answer (wxOK, ...).
    virtual int ShowMessage(const Outcome& outcome, const wxString& caption, long style, bool parented) = 0;
    // Shows the box an operation ends with and gives back its outcome, marked as shown.
    Outcome ShowEnding(const Outcome& outcome, const wxString& caption, long style, bool parented) {
        ShowMessage(outcome, caption, style, parented);
        return outcome.AsShown();
    }

    // A question with the text of ifNo, the outcome a No leads to, in a
    // Yes/No box over the main window: true for Yes.
    virtual bool Ask(const Outcome& ifNo, const wxString& caption) = 0;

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

// Shows nothing, answers every box with OK and every question with No: the
// sink of work nobody watches (benchmarks, tools, a scan whose boxes another
// session shows), and the base of a sink that shows only some of it.
class SilentWindow : public WindowSeam {
public:
    int ShowMessage(const Outcome&, const wxString&, long, bool) override;
    bool Ask(const Outcome&, const wxString&) override { return false; }
    void SetGaugeRange(int range, ProgressPass) override { range_ = range; }
    int GaugeRange() const override { return range_; }
    void SetGaugeValue(int) override {}
    void AppendOutput(const wxString&) override {}
    void SetProgramText(const wxString&) override {}
    void AppendProgramText(const wxString&) override {}
    void SelectBuildPage() override {}
    void ClearBuildPane() override {}
    void WriteBuildText(const wxString&) override {}
    void WriteBuildVerdict(const wxString&, Rgb) override {}
    void BeginBusyCursor() override {}
    void EndBusyCursor() override {}

private:
    int range_ = 100;
};

// Holds the window's busy cursor for the life of the object.
class ScopedBusyCursor {
public:
    explicit ScopedBusyCursor(WindowSeam& window) : window_(window) { window_.BeginBusyCursor(); }
    ~ScopedBusyCursor() { window_.EndBusyCursor(); }
    ScopedBusyCursor(const ScopedBusyCursor&) = delete;
    ScopedBusyCursor& operator=(const ScopedBusyCursor&) = delete;

private:
    WindowSeam& window_;
};
