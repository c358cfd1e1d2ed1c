#include "cli/terminal_window.h"

#include <wx/defs.h>

#include <wx/log.h>
#include <wx/textfile.h>

#include "macro_build/build_folder.h"
#include "platform/terminal.h"

TerminalWindow::TerminalWindow(Reporter& reporter, bool answerYes) : reporter_(reporter), answerYes_(answerYes) {}

bool TerminalWindow::Ask(const Outcome& ifNo, const wxString&) {
    const std::string question = Utf8(ifNo.text);
    if (answerYes_) {
        reporter_.Message(MessageLevel::Info, question + " (answered Yes: --force)");
        return true;
    }
    reporter_.Message(MessageLevel::Error, question + " (answered No: run again with --force to answer Yes)");
    return false;
}

int TerminalWindow::ShowMessage(const Outcome& outcome, const wxString&, long, bool) {
    reporter_.Message(LevelOf(outcome.kind), MessageText(outcome));
    return wxOK;
}

void TerminalWindow::SetGaugeRange(int range, ProgressPass pass) {
    gaugeRange_ = range;
    pass_ = pass;
    shownValue_ = -1;
}

void TerminalWindow::SetGaugeValue(int value) {
    // A pass only moves on: the reset before the next pass's range is not shown.
    if (!showProgress || !pass_ || value <= shownValue_) return;
    shownValue_ = value;
    reporter_.Progress(PassName(*pass_) + attemptLabel_, value, gaugeRange_);
}

void TerminalWindow::EndPass() { SetGaugeValue(gaugeRange_); }

void TerminalWindow::ShowDownloadAttempt(int attempt, int attempts) {
    attempt_ = attempt;
    attemptLabel_ = " (attempt " + std::to_string(attempt) + " of " + std::to_string(attempts) + ")";
}

void TerminalWindow::KeepAlive() {
    if (onInterrupt && !building_ && platform::InterruptRequested()) onInterrupt();
}

bool TerminalWindow::CancelBuildRequested() { return platform::InterruptRequested(); }

void TerminalWindow::AppendOutput(const wxString& text) {
    if (onDeviceText) onDeviceText(Utf8(text));
}

void TerminalWindow::WriteBuildText(const wxString& text) {
    const std::string utf8 = Utf8(text);
    buildLog_ += utf8;
    std::string passed = (returnHeld_ ? "\r" : "") + utf8;
    returnHeld_ = !passed.empty() && passed.back() == '\r';
    if (returnHeld_) passed.pop_back();
    if (onBuildText && !passed.empty()) onBuildText(passed);
}

void TerminalWindow::WriteBuildVerdict(const wxString& text, Rgb) { WriteBuildText(text + "\n"); }

void TerminalWindow::ShowBuildCommands() {
    wxTextFile script(BuildFolder() + wxFILE_SEP_PATH + "build.bat");
    wxLogNull quiet;  // no script, nothing to show
    if (!script.Open(wxConvLibc)) return;
    for (std::size_t i = 0; i < script.GetLineCount(); ++i)
        if (!script[i].Trim().empty()) reporter_.Message(MessageLevel::Info, "build.bat: " + Utf8(script[i]));
}

void TerminalWindow::BuildStarted(const wxFileName&) { building_ = true; }

void TerminalWindow::BuildEnded(int) {
    if (reporter_.Level() == Verbosity::Verbose) ShowBuildCommands();
    building_ = false;
    // An interruption cancelled the build: its programs are gone, the program may end.
    KeepAlive();
}
