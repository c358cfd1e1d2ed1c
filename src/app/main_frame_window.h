#pragma once
// The main window as the core sees it: message boxes, the gauge, the panes
// and the build's Cancel, on the real controls.

#include <memory>

#include <wx/stopwatch.h>

#include "seam/window_seam.h"

class BuildProgressDialog;
class MainFrame;

class MainFrameWindow final : public WindowSeam {
public:
    explicit MainFrameWindow(MainFrame& frame);
    ~MainFrameWindow() override;

    int ShowMessage(const Outcome& outcome, const wxString& caption, long style, bool parented) override;
    bool Ask(const Outcome& ifNo, const wxString& caption) override;
    void SetGaugeRange(int range, ProgressPass pass) override;
    int GaugeRange() const override;
    void SetGaugeValue(int value) override;
    void AppendOutput(const wxString& text) override;
    void SetProgramText(const wxString& text) override;
    void AppendProgramText(const wxString& text) override;
    void SelectBuildPage() override;
    void ClearBuildPane() override;
    void WriteBuildText(const wxString& text) override;
    void WriteBuildVerdict(const wxString& text, Rgb colour) override;
    void BeginBusyCursor() override;
    void EndBusyCursor() override;
    // The build's Cancel stands beside the main window while it runs.
    void BuildStarted(const wxFileName& source) override;
    void BuildEnded(int result) override;
    // Repaints and runs timers at most every KeepAliveIntervalMs; user input
    // only while a command has the window disabled, where it goes nowhere.
    void KeepAlive() override;
    bool CancelBuildRequested() override;

    // Lets the window catch up at once, whenever it last did.
    void CatchUp();
    // Whether the window is handling events inside long work just now.
    bool KeepingAlive() const { return keepingAlive_; }
    // The time of a transfer: from its command's start, or from the end of
    // the build it began with.
    void StartTransferClock() { transferClock_.Start(); }
    double TransferSeconds() const { return transferClock_.Time() / 1000.0; }

    static constexpr long KeepAliveIntervalMs = 25;

private:
    MainFrame& frame_;
    std::unique_ptr<BuildProgressDialog> buildProgress_;  // while a build runs
    wxStopWatch sinceCatchUp_;
    wxStopWatch transferClock_;
    bool keepingAlive_ = false;
};
