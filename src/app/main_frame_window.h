#pragma once
// The main window as the core sees it: message boxes, the gauge, the panes
// and the build, on the real controls.

#include "seam/window_seam.h"

class MainFrame;

class MainFrameWindow final : public WindowSeam {
public:
    explicit MainFrameWindow(MainFrame& frame) : frame_(frame) {}

    int ShowMessage(const wxString& text, const wxString& caption, long style, bool parented) override;
    void SetGaugeRange(int range) override;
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
    int CompileMacro(const wxFileName& source) override;

private:
    MainFrame& frame_;
};
