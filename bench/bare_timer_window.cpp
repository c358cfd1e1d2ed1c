// A bare toolkit window whose 100 ms timer does nothing: the reference of
// the loader's idle CPU and memory goals.
#include "timer_window.h"

class BareTimerWindow : public TimerWindow {
    wxString Title() const override { return "Bare timer window"; }
};

wxIMPLEMENT_APP(BareTimerWindow);
