#pragma once
// The main window as the load and build of a fleet's image see it: the
// Build page, the build's Cancel, the boxes and the busy cursor are the
// window's, but the program box keeps describing what was loaded for the
// connected controller.

#include "seam/window_seam.h"

class FleetBuildWindow final : public WindowSeam {
public:
    explicit FleetBuildWindow(WindowSeam& window) : window_(window) {}

    int ShowMessage(const Outcome& outcome, const wxString& caption, long style, bool parented) override {
        return window_.ShowMessage(outcome, caption, style, parented);
    }
    bool Ask(const Outcome& ifNo, const wxString& caption) override { return window_.Ask(ifNo, caption); }
    void SetGaugeRange(int range, ProgressPass pass) override { window_.SetGaugeRange(range, pass); }
    int GaugeRange() const override { return window_.GaugeRange(); }
    void SetGaugeValue(int value) override { window_.SetGaugeValue(value); }
    void AppendOutput(const wxString& text) override { window_.AppendOutput(text); }
    void SetProgramText(const wxString&) override {}
    void AppendProgramText(const wxString&) override {}
    void SelectBuildPage() override { window_.SelectBuildPage(); }
    void ClearBuildPane() override { window_.ClearBuildPane(); }
    void WriteBuildText(const wxString& text) override { window_.WriteBuildText(text); }
    void WriteBuildVerdict(const wxString& text, Rgb colour) override { window_.WriteBuildVerdict(text, colour); }
    void BeginBusyCursor() override { window_.BeginBusyCursor(); }
    void EndBusyCursor() override { window_.EndBusyCursor(); }
    void BuildStarted(const wxFileName& source) override { window_.BuildStarted(source); }
    void BuildEnded(int result) override { window_.BuildEnded(result); }
    void KeepAlive() override { window_.KeepAlive(); }
    bool CancelBuildRequested() override { return window_.CancelBuildRequested(); }

private:
    WindowSeam& window_;
};
