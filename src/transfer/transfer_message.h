#pragma once
// The message boxes of loading, downloading, verifying and uploading: an
// empty caption, the main window as parent.

#include <wx/defs.h>
#include <wx/string.h>

#include "seam/window_seam.h"

inline const char* const NoControllerText = "IP Address not available.\nPlease Click on 'Connect' to find IP address";
inline const char* const ReceiveErrorText = "Error Receiving Data. Please try again";
inline const char* const NoResponseText = "No Response from Device. Please try again";
// Added to the reason a download stopped once blocks may have reached the
// controller: its flash then holds part of the new macro.
inline const char* const IncompleteMacroNote =
    "\n\nThe controller's macro may be incomplete. Please download the macro again.";

inline void ShowTransferMessage(WindowSeam& window, const Outcome& outcome, long style = wxOK | wxICON_ERROR) {
    window.ShowMessage(outcome, "", style, true);
}

// Shows the outcome's box in the window and gives the outcome back, marked as
// shown: an operation ends with it.
inline Outcome EndWith(WindowSeam& window, const Outcome& outcome, long style = wxOK | wxICON_ERROR) {
    return window.ShowEnding(outcome, "", style, true);
}
