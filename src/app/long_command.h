#pragma once
// A command of the main window that runs long work (a transfer, a build):
// the window takes no input and shows the busy cursor meanwhile, repaints
// whenever the work hands it the time, and a close asked for meanwhile
// happens when the command ends.

#include <vector>

#include <wx/utils.h>

class MainFrame;

class LongCommand {
public:
    // Starts once the command's file dialog has been answered; the window
    // repaints where the dialog stood before the work begins.
    explicit LongCommand(MainFrame& frame);
    ~LongCommand();
    LongCommand(const LongCommand&) = delete;
    LongCommand& operator=(const LongCommand&) = delete;

private:
    MainFrame& frame_;
    wxWindowDisabler otherWindows_;
    // The window's controls that the command disabled, to enable again.
    std::vector<wxWindow*> disabledControls_;
    wxBusyCursor busy_;
};
