#include "app/long_command.h"

#include "app/main_frame.h"
#include "app/main_frame_window.h"

LongCommand::LongCommand(MainFrame& frame) : frame_(frame), otherWindows_(&frame) {
    // Every control but the gauge takes no input: a disabled gauge shows no
    // progress, and a disabled window disables every control in it.
    for (wxWindow* control : frame_.GetChildren()) {
        if (control == frame_.progressGauge || control->IsTopLevel() || !control->IsThisEnabled()) continue;
        control->Disable();
        disabledControls_.push_back(control);
    }
    ++frame_.longCommands_;
    frame_.window_->CatchUp();
}

LongCommand::~LongCommand() {
    for (wxWindow* control : disabledControls_) control->Enable();
    if (--frame_.longCommands_ == 0 && frame_.closeRequested_) {
        // Once the command's handler has returned and the window takes input again.
        MainFrame& frame = frame_;
        frame.CallAfter([&frame] { frame.Close(); });
    }
}

void MainFrame::OnClose(wxCloseEvent& event) {
    if (longCommands_ > 0 && event.CanVeto()) {
        // A transfer runs to its end, a build is cancelled; then the window closes.
        event.Veto();
        closeRequested_ = true;
        return;
    }
    if (fleet_ && fleet_->Working() && event.CanVeto()) {
        // The controllers of the Fleet page in work are served to their end, no more start.
        event.Veto();
        closeRequested_ = true;
        fleet_->Cancel();
        return;
    }
    event.Skip();
}
