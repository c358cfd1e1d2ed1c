#pragma once
// The core's window on a terminal: message boxes become messages of the
// reporter, questions are answered from the command line, the gauge becomes
// a progress bar, and the build pane a log. It only shows: a command
// decides by the outcomes the core gives back.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cli/reporter.h"
#include "seam/window_seam.h"

class TerminalWindow final : public WindowSeam {
public:
    // answerYes: what --force says to a question; without it every question
    // is answered No and fails the command.
    TerminalWindow(Reporter& reporter, bool answerYes);

    int ShowMessage(const Outcome& outcome, const wxString& caption, long style, bool parented) override;
    bool Ask(const Outcome& ifNo, const wxString& caption) override;
    void SetGaugeRange(int range, ProgressPass pass) override;
    int GaugeRange() const override { return gaugeRange_; }
    void SetGaugeValue(int value) override;
    void AppendOutput(const wxString& text) override;
    void SetProgramText(const wxString&) override {}
    void AppendProgramText(const wxString&) override {}
    // The progress names the attempt; the download's pass starts afresh.
    void ShowDownloadAttempt(int attempt, int attempts) override;
    void DownloadCompleted() override { downloadCompleted_ = true; }
    void SelectBuildPage() override {}
    void ClearBuildPane() override { buildLog_.clear(); }
    void WriteBuildText(const wxString& text) override;
    void WriteBuildVerdict(const wxString& text, Rgb colour) override;
    void BeginBusyCursor() override {}
    void EndBusyCursor() override {}
    // While a build runs an interruption cancels it rather than ending the program.
    void BuildStarted(const wxFileName& source) override;
    void BuildEnded(int result) override;
    // Where an interruption (Ctrl-C, SIGTERM) is handled; it does not return.
    // During a build it cancels the build instead, which ends every program
    // the build started; the program ends once the build has.
    void KeepAlive() override;
    bool CancelBuildRequested() override;

    // The download's attempt running or last run: 1 until it starts again.
    int DownloadAttempt() const { return attempt_; }
    // Whether the controller has taken the whole macro of the download.
    bool DownloadComplete() const { return downloadCompleted_; }
    // Shows the pass running at its end: a pass whose last step leaves its
    // gauge short of full (the upload's) has all the same ended.
    void EndPass();
    // What the build pane received.
    const std::string& BuildLog() const { return buildLog_; }
    // Where the build pane's text goes as it comes (nowhere when not set). A
    // line end the log brought in two pieces comes whole: its carriage
    // return waits for the line feed after it.
    std::function<void(const std::string&)> onBuildText;
    // Where the controller's text messages go (nowhere when not set).
    std::function<void(const std::string&)> onDeviceText;
    // Whether the gauge's passes are reported as progress.
    bool showProgress = false;
    // The pass the gauge shows; none before the first.
    std::optional<ProgressPass> Pass() const { return pass_; }
    // Called, once interruptions are caught, when one came during a wait of
    // the core; it reports and ends the program (it must not return).
    std::function<void()> onInterrupt;

private:
    // The commands of the build script just run, for --verbose.
    void ShowBuildCommands();

    Reporter& reporter_;
    bool answerYes_;
    int gaugeRange_ = 100;
    std::optional<ProgressPass> pass_;  // the pass running; none before the first
    int shownValue_ = 0;
    int attempt_ = 1;
    bool downloadCompleted_ = false;
    std::string attemptLabel_;  // added to the pass's name from the second attempt on
    bool building_ = false;
    std::string buildLog_;
    bool returnHeld_ = false;  // the text given last ended in a carriage return, not passed on yet
};
