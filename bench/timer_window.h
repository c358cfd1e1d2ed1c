#pragma once
// A toolkit window whose 100 ms timer does nothing, with whatever controls a
// program gives it: what the toolkit itself costs, measured beside the loader
// by idle_cpu.sh.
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
        Bind(wxEVT_TIMER, [](wxTimerEvent&) {});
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

private:
    wxTimer timer_;
};
