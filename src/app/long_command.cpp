#include "app/long_command.h"

#include "app/main_frame.h"
#include "app/main_frame_window.h"

LongCommand::LongCommand(MainFrame& frame) : frame_(frame) {
    ++frame_.longCommands_;
    frame_.window_->CatchUp();
}

LongCommand::~LongCommand() {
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
    event.Skip();
}
