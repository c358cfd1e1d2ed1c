// The bare timer window holding one of each kind of control the loader's
// window shows: a menu bar, a notebook whose pages are a rich text control
// with a bold coloured line and a splitter between a text box and a panel,
// a list, a gauge, a bitmap drawn in memory and a text box. Its peak memory
// is the floor of the loader's: what the toolkit holds for those controls,
// with nothing of the loader's own.
#include <wx/dcmemory.h>
#include <wx/gauge.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/splitter.h>
#include <wx/statbmp.h>
#include <wx/textctrl.h>

#include "timer_window.h"

class ControlKindsWindow : public TimerWindow {
    wxString Title() const override { return "Control kinds window"; }
    void AddControls(wxFrame& frame) override {
        auto* menus = new wxMenuBar;
        auto* file = new wxMenu;
        file->Append(wxID_EXIT, "Quit");
        menus->Append(file, "File");
        frame.SetMenuBar(menus);

        auto* pages = new wxNotebook(&frame, wxID_ANY, wxPoint(176, 8), wxSize(554, 500));
        auto* text = new wxRichTextCtrl(pages, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                        wxRE_MULTILINE | wxRE_READONLY);
        text->BeginBold();
        text->BeginTextColour(wxColour(0, 128, 0));
        text->WriteText("Build succeeded");
        text->EndStyle();
        text->EndStyle();
        pages->AddPage(text, "Build");
        auto* panes = new wxSplitterWindow(pages, wxID_ANY);
        panes->SplitVertically(new wxTextCtrl(panes, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                              wxTE_MULTILINE | wxTE_READONLY),
                               new wxPanel(panes), 0);
        pages->AddPage(panes, "Output");

        auto* list = new wxListCtrl(&frame, wxID_ANY, wxPoint(8, 8), wxSize(160, 100), wxLC_REPORT | wxLC_SINGLE_SEL);
        list->AppendColumn("Name");
        list->InsertItem(0, "Controller");
        new wxGauge(&frame, wxID_ANY, 100, wxPoint(344, 518), wxSize(300, 19));
        wxBitmap mark(wxSize(16, 16));
        {
            wxMemoryDC dc(mark);
            dc.SetBackground(*wxRED_BRUSH);
            dc.Clear();
        }
        new wxStaticBitmap(&frame, wxID_ANY, mark, wxPoint(24, 184));
        new wxTextCtrl(&frame, wxID_ANY, "No Program Loaded", wxPoint(24, 392), wxSize(128, 96),
                       wxTE_MULTILINE | wxTE_READONLY);
    }
};

wxIMPLEMENT_APP(ControlKindsWindow);
