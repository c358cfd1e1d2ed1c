#pragma once
// A toolkit window with a 100 ms timer, with whatever controls and tick a
// program gives it (by default none): what the toolkit itself costs,
// measured beside the loader by idle_cpu.sh.
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/timer.h>

class TimerWindow : public wxApp {
public:
    bool OnInit() override {
        auto* frame = new wxFrame(nullptr, wxID_ANY, Title(), wxDefaultPosition, wxSize(736, 547));
        AddControls(*frame);
        frame->Show();
        timer_.SetOwner(this);
        Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Tick(); });
        timer_.Start(100);
        return true;
    }
    int OnExit() override {
        timer_.Stop();
        return wxApp::OnExit();
    }

protected:
    virtual wxString Title() const = 0;
    virtual void AddControls(wxFrame&) {}
    virtual void Tick() {}

private:
    wxTimer timer_;
};
