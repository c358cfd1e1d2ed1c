#include "seam/window_seam.h"

#include <wx/defs.h>

namespace {

// Shows nothing and answers every box with OK: the core's window when no
// main window exists (benchmarks, tools).
class SilentWindow final : public WindowSeam {
public:
    int ShowMessage(const Outcome&, const wxString&, long, bool) override { return wxOK; }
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

SilentWindow silentWindow;
WindowSeam* currentWindow = &silentWindow;

}  // namespace

const char* PassName(ProgressPass pass) {
    switch (pass) {
        case ProgressPass::Download:
            return "download";
        case ProgressPass::Verify:
            return "verify";
        case ProgressPass::Upload:
            return "upload";
    }
    return "";
}

WindowSeam& Window() { return *currentWindow; }

void SetWindow(WindowSeam* window) { currentWindow = window ? window : &silentWindow; }
