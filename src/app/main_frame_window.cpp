#include "app/main_frame_window.h"

#include <algorithm>

#include <wx/evtloop.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include "app/build_page.h"
#include "app/build_progress_dialog.h"
#include "app/main_frame.h"

MainFrameWindow::MainFrameWindow(MainFrame& frame) : frame_(frame) {}

MainFrameWindow::~MainFrameWindow() = default;

int MainFrameWindow::ShowMessage(const Outcome& outcome, const wxString& caption, long style, bool parented) {
    return wxMessageBox(outcome.text, caption, style, parented ? &frame_ : nullptr);
}

bool MainFrameWindow::Ask(const Outcome& ifNo, const wxString& caption) {
    return wxMessageBox(ifNo.text, caption, wxYES_NO | wxICON_QUESTION, &frame_) == wxYES;
}

void MainFrameWindow::SetGaugeRange(int range, ProgressPass) { frame_.progressGauge->SetRange(range); }

int MainFrameWindow::GaugeRange() const { return frame_.progressGauge->GetRange(); }

void MainFrameWindow::SetGaugeValue(int value) {
    // The gauge ignores a value past its range; the last block of a transfer
    // can overshoot, and a full gauge is what it means.
    frame_.progressGauge->SetValue(std::clamp(value, 0, frame_.progressGauge->GetRange()));
}

void MainFrameWindow::AppendOutput(const wxString& text) { frame_.AppendOutput(text); }

void MainFrameWindow::SetProgramText(const wxString& text) {
    frame_.programBox->Clear();
    frame_.programBox->Refresh();
    frame_.programBox->SetValue(text);
}

void MainFrameWindow::AppendProgramText(const wxString& text) { frame_.programBox->AppendText(text); }

void MainFrameWindow::SelectBuildPage() { frame_.notebook->SetSelection(0); }

void MainFrameWindow::ClearBuildPane() { frame_.buildPage_->Clear(); }

void MainFrameWindow::WriteBuildText(const wxString& text) { frame_.buildPage_->Write(text); }

void MainFrameWindow::WriteBuildVerdict(const wxString& text, Rgb colour) {
    frame_.buildPage_->WriteVerdict(text, wxColour(colour.red, colour.green, colour.blue));
}

void MainFrameWindow::BeginBusyCursor() { wxBeginBusyCursor(); }

void MainFrameWindow::EndBusyCursor() { wxEndBusyCursor(); }

void MainFrameWindow::BuildStarted(const wxFileName& source) {
    buildProgress_ = std::make_unique<BuildProgressDialog>(&frame_, source.GetFullName());
}

void MainFrameWindow::BuildEnded(int) {
    buildProgress_.reset();
    StartTransferClock();
}

void MainFrameWindow::KeepAlive() {
    if (sinceCatchUp_.Time() >= KeepAliveIntervalMs) CatchUp();
}

void MainFrameWindow::CatchUp() {
    // Never nested: a timer handler inside may reach a wait of its own.
    if (keepingAlive_) return;
    keepingAlive_ = true;
    long events = wxEVT_CATEGORY_UI | wxEVT_CATEGORY_TIMER;
    // A disabled window drops clicks and keys; deferred, they would start
    // commands once the work is done. The build's Cancel takes its click.
    if (frame_.longCommands_ > 0) events |= wxEVT_CATEGORY_USER_INPUT;
    if (wxEventLoopBase* loop = wxEventLoopBase::GetActive()) {
        loop->YieldFor(events);
    } else {
        // Work that runs before the main loop (the first scan at start-up).
        wxEventLoop loopOfItsOwn;
        const wxEventLoopActivator activate(&loopOfItsOwn);
        loopOfItsOwn.YieldFor(events);
    }
    keepingAlive_ = false;
    sinceCatchUp_.Start();
}

bool MainFrameWindow::CancelBuildRequested() {
    return frame_.closeRequested_ || (buildProgress_ && buildProgress_->Cancelled());
}
