// A bare toolkit window whose 100 ms timer does nothing: what the toolkit
// itself costs when idle, measured beside the loader by idle_cpu.sh.
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/timer.h>

class BareTimerWindow : public wxApp {
public:
    bool OnInit() override {
        auto* frame = new wxFrame(nullptr, wxID_ANY, "Bare timer window", wxDefaultPosition, wxSize(736, 547));
        frame->Show();
        timer_.SetOwner(this);
        Bind(wxEVT_TIMER, [](wxTimerEvent&) {});
        timer_.Start(100);
        return true;
    }
    int OnExit() override {
        timer_.Stop();
        return wxApp::OnExit();
    }

private:
    wxTimer timer_;
};

wxIMPLEMENT_APP(BareTimerWindow);
