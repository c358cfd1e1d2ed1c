#include "cli/terminal_window.h"

#include <wx/defs.h>

#include <wx/log.h>
#include <wx/textfile.h>

#include "macro_build/batch_build.h"
#include "macro_build/build_folder.h"
#include "platform/terminal.h"

std::string Utf8(const wxString& text) {
    const wxScopedCharBuffer utf8 = text.utf8_str();
    return std::string(utf8.data(), utf8.length());
}

TerminalWindow::TerminalWindow(Reporter& reporter, bool answerYes) : reporter_(reporter), answerYes_(answerYes) {}

void TerminalWindow::RecordFailure(const Failure& failure) {
    if (!failure_) failure_ = failure;
}

bool TerminalWindow::Ask(const Outcome& ifNo, const wxString&) {
    const std::string message = Utf8(ifNo.text);
    if (answerYes_) {
        reporter_.Message(MessageLevel::Info, message + " (answered Yes: --force)");
        return true;
    }
    reporter_.Message(MessageLevel::Error, message + " (answered No: run again with --force to answer Yes)");
    RecordFailure({ExitCodeOf(ifNo.kind), message, std::nullopt, true});
    return false;
}

int TerminalWindow::ShowMessage(const Outcome& outcome, const wxString&, long, bool) {
    std::string message = Utf8(outcome.text);
    // A box shows in the window the user is working in; on a terminal the
    // text alone may not tell which file it means.
    if (!outcome.path.empty() && !outcome.text.Contains(outcome.path)) message += ": " + Utf8(outcome.path);
    const MessageLevel level = LevelOf(outcome.kind);
    reporter_.Message(level, message);
    if (level == MessageLevel::Error) RecordFailure({ExitCodeOf(outcome.kind), message, outcome.resultCode, true});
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

void TerminalWindow::BuildStarted(const wxFileName&) {
    failureBeforeBuild_ = failure_;
    building_ = true;
}

void TerminalWindow::BuildEnded(int result) {
    if (reporter_.Level() == Verbosity::Verbose) ShowBuildCommands();
    // The build goes on after its boxes (a linker script it cannot write, as
    // in a build folder's first build): its own verdict is what counts, but
    // when nothing could run, a build file it could not write is why.
    const bool fileError = !failureBeforeBuild_ && failure_ && failure_->code == ExitCode::FileError;
    if (result != BuildNotPrepared || !fileError) failure_ = failureBeforeBuild_;
    // On a terminal only an interruption cancels a build.
    if (result == BuildCancelled)
        RecordFailure({ExitCode::Interrupted, "interrupted", std::nullopt, false});
    else if (result != 0)
        RecordFailure({ExitCode::BuildFailed, "BUILD FAILED (exit code " + std::to_string(result) + ")", std::nullopt,
                       false});
    building_ = false;
    // An interruption cancelled the build: its programs are gone, the program may end.
    KeepAlive();
}
