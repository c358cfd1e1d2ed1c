#include "app/main_frame.h"

#include <initializer_list>
#include <iterator>

#include <wx/iconbndl.h>
#include <wx/intl.h>
#include <wx/mstream.h>
#include <wx/settings.h>

#include "app/build_page.h"
#include "app/first_show.h"
#include "app/fleet_page.h"
#include "app/focus_highlight.h"
#include "app/font_fitting.h"
#include "app/indicator_image.h"
#include "app/layout_sizes.h"
#include "app/main_frame_window.h"
#include "app/plot_page.h"
#include "app/theme_attributes.h"
#include "controller/zarvo.h"
#include "macro_build/build_folder.h"
#include "macro_build/user_data_folder.h"

#ifndef __WXMSW__
#include "app_icon_data.h"
#endif

MainFrame* mainFrame = nullptr;

const long MainFrame::ID_STATICBOX1 = wxNewId();
const long MainFrame::ID_STATICBOX3 = wxNewId();
const long MainFrame::ID_BUTTON2 = wxNewId();
const long MainFrame::ID_STATICTEXT1 = wxNewId();
const long MainFrame::ID_BUTTON3 = wxNewId();
const long MainFrame::ID_BUTTON4 = wxNewId();
const long MainFrame::ID_BUTTON6 = wxNewId();
const long MainFrame::ID_BUTTON7 = wxNewId();
const long MainFrame::ID_BUTTON5 = wxNewId();
const long MainFrame::ID_STATICTEXT4 = wxNewId();
const long MainFrame::ID_GAUGE1 = wxNewId();
const long MainFrame::ID_BUTTON1 = wxNewId();
const long MainFrame::ID_STATICBITMAP1 = wxNewId();
const long MainFrame::ID_STATICBITMAP2 = wxNewId();
const long MainFrame::ID_STATICBITMAP3 = wxNewId();
const long MainFrame::ID_STATICTEXT5 = wxNewId();
const long MainFrame::ID_STATICTEXT6 = wxNewId();
const long MainFrame::ID_STATICTEXT2 = wxNewId();
const long MainFrame::ID_NOTEBOOK1 = wxNewId();
const long MainFrame::ID_RICHTEXTCTRL1 = wxNewId();
const long MainFrame::ID_PANEL1 = wxNewId();
const long MainFrame::ID_SPLITTERWINDOW1 = wxNewId();
const long MainFrame::ID_TEXTCTRL1 = wxNewId();
const long MainFrame::ID_PANEL2 = wxNewId();
const long MainFrame::ID_STATICTEXT9 = wxNewId();
const long MainFrame::ID_STATICTEXT3 = wxNewId();
const long MainFrame::ID_STATICTEXT8 = wxNewId();
const long MainFrame::ID_STATICTEXT7 = wxNewId();
const long MainFrame::ID_TEXTCTRL2 = wxNewId();
const long MainFrame::ID_TIMER1 = wxNewId();
const long MainFrame::ID_STATICTEXT10 = wxNewId();
const long MainFrame::ID_VALUEBOX = wxID_HIGHEST + 1;

namespace {

// An indicator is an empty bitmap control showing only its background.
const wxSize IndicatorSize(16, 16);
const wxString RowCaptions = "[0]\n\n[1]\n\n[2]\n\n[3]\n\n[4]\n\n[5]\n\n[6]\n\n[7]";
constexpr int ValueRowPitch = 26;

wxIconBundle AppIcons() {
#ifdef __WXMSW__
    return wxIconBundle("APPICON", nullptr);
#else
    wxIconBundle icons;
    for (const EmbeddedIcon& image : appIconImages) {
        wxMemoryInputStream png(image.data, image.size);
        icons.AddIcon(png, wxBITMAP_TYPE_PNG);
    }
    return icons;
#endif
}

}  // namespace

MainFrame::MainFrame(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
    : window_(std::make_unique<MainFrameWindow>(*this)) {
    Create(parent, id, wxEmptyString, pos, size, wxCAPTION | wxSYSTEM_MENU | wxMINIMIZE_BOX | wxCLOSE_BOX,
           "wxID_ANY");
    // Before the size is set: the frame grows by the menu bar, its client area keeps its size.
    AddMenuBar();
    SetClientSize(wxSize(736, 547));
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_MENU));

    macroBox = new wxStaticBox(this, ID_STATICBOX1, _("Macro"), wxPoint(8, 272), wxSize(160, 268), 0, "ID_STATICBOX1");
    deviceBox = new wxStaticBox(this, ID_STATICBOX3, _("Device"), wxPoint(8, 8), wxSize(160, 256), 0, "ID_STATICBOX3");
    connectButton = new wxButton(this, ID_BUTTON2, _("Connect"), wxPoint(24, 32), LayoutButtonSize, 0,
                                 wxDefaultValidator, "ID_BUTTON2");
    deviceText =
        new wxStaticText(this, ID_STATICTEXT1, _("No Device"), wxPoint(26, 64), wxDefaultSize, 0, "ID_STATICTEXT1");
    runButton = new wxButton(this, ID_BUTTON3, _("Run"), wxPoint(176, 516), LayoutButtonSize, 0, wxDefaultValidator,
                             "ID_BUTTON3");
    autorunButton = new wxButton(this, ID_BUTTON4, _("Autorun"), wxPoint(256, 516), LayoutButtonSize, 0,
                                 wxDefaultValidator, "ID_BUTTON4");
    verifyButton = new wxButton(this, ID_BUTTON6, _("Verify"), wxPoint(24, 352), LayoutButtonSize, 0,
                                wxDefaultValidator, "ID_BUTTON6");
    uploadButton = new wxButton(this, ID_BUTTON7, _("Upload"), wxPoint(24, 326), LayoutButtonSize, 0,
                                wxDefaultValidator, "ID_BUTTON7");
    downloadButton = new wxButton(this, ID_BUTTON5, _("Download"), wxPoint(24, 300), LayoutButtonSize, 0,
                                  wxDefaultValidator, "ID_BUTTON5");
    macroDescription =
        new wxStaticText(this, ID_STATICTEXT4, _("..."), wxPoint(26, 120), wxDefaultSize, 0, "ID_STATICTEXT4");
    progressGauge = new wxGauge(this, ID_GAUGE1, 100, wxPoint(344, 518), wxSize(300, 19), wxGA_HORIZONTAL,
                                wxDefaultValidator, "ID_GAUGE1");
    clearButton = new wxButton(this, ID_BUTTON1, _("Clear"), wxPoint(654, 516), LayoutButtonSize, 0, wxDefaultValidator,
                               "ID_BUTTON1");
    enabledIndicator = new wxStaticBitmap(this, ID_STATICBITMAP1, wxNullBitmap, wxPoint(24, 184), IndicatorSize,
                                          wxSUNKEN_BORDER, "ID_STATICBITMAP1");
    autorunIndicator = new wxStaticBitmap(this, ID_STATICBITMAP2, wxNullBitmap, wxPoint(24, 208), IndicatorSize,
                                          wxSUNKEN_BORDER, "ID_STATICBITMAP2");
    runningIndicator = new wxStaticBitmap(this, ID_STATICBITMAP3, wxNullBitmap, wxPoint(24, 232), IndicatorSize,
                                          wxSUNKEN_BORDER, "ID_STATICBITMAP3");
    for (wxStaticBitmap* indicator : {enabledIndicator, autorunIndicator, runningIndicator})
        ShowIndicatorInsideBorder(*indicator);
    enabledCaption = new wxStaticText(this, ID_STATICTEXT5, _("Macro Enabled"), wxPoint(48, 184), wxDefaultSize, 0,
                                      "ID_STATICTEXT5");
    autorunCaption = new wxStaticText(this, ID_STATICTEXT6, _("Macro Autorun"), wxPoint(48, 208), wxDefaultSize, 0,
                                      "ID_STATICTEXT6");
    runningCaption = new wxStaticText(this, ID_STATICTEXT2, _("Macro Running"), wxPoint(48, 232), wxDefaultSize, 0,
                                      "ID_STATICTEXT2");
    notebook = new wxNotebook(this, ID_NOTEBOOK1, wxPoint(176, 8), wxSize(554, 500), 0, "ID_NOTEBOOK1");
    buildReport = new wxRichTextCtrl(notebook, ID_RICHTEXTCTRL1, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                     wxRE_MULTILINE | wxRE_READONLY, wxDefaultValidator, "ID_RICHTEXTCTRL1");
    outputPage = new wxPanel(notebook, ID_PANEL1, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "ID_PANEL1");
    CreateOnFirstShow(*notebook, *outputPage, [this] { CreateOutputControls(); });
    notebook->Bind(wxEVT_BOOKCTRL_PAGE_CHANGED, [this](wxBookCtrlEvent& event) {
        if (notebook->GetCurrentPage() == outputPage) CatchUpOutputPage();
        event.Skip();
    });

    buildPage_ = std::make_unique<BuildPage>(*buildReport);
    notebook->AddPage(buildReport, _("Build"), false);
    notebook->AddPage(outputPage, _("Output"), false);
    plotPage = new PlotPage(notebook);
    notebook->AddPage(plotPage, _("Plot"), false);
    fleetPage = new FleetPage(notebook);
    notebook->AddPage(fleetPage, _("Fleet"), false);
    BindFleetPage();

    programBox = new wxTextCtrl(this, ID_TEXTCTRL2, _("No Program Loaded"), wxPoint(24, 392), wxSize(128, 96),
                                wxTE_MULTILINE | wxTE_READONLY | wxTE_NO_VSCROLL | wxBORDER_NONE, wxDefaultValidator,
                                "ID_TEXTCTRL2");
    programBox->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_MENU));
    // Under the program box, inside the Macro box.
    downloadVerdict =
        new wxStaticText(this, ID_STATICTEXT10, wxEmptyString, wxPoint(24, 490), wxDefaultSize, 0, "ID_STATICTEXT10");
    ShrinkFontToFit(downloadVerdict, DownloadVerdictText(131122, 999.9), wxSize(136, 44));

    statusTimer.SetOwner(this, ID_TIMER1);
    statusTimer.Start(100, false);

    Bind(wxEVT_BUTTON, &MainFrame::OnConnectClick, this, ID_BUTTON2);
    Bind(wxEVT_BUTTON, &MainFrame::OnRunClick, this, ID_BUTTON3);
    Bind(wxEVT_BUTTON, &MainFrame::OnAutorunClick, this, ID_BUTTON4);
    Bind(wxEVT_BUTTON, &MainFrame::OnVerifyClick, this, ID_BUTTON6);
    Bind(wxEVT_BUTTON, &MainFrame::OnUploadClick, this, ID_BUTTON7);
    Bind(wxEVT_BUTTON, &MainFrame::OnDownloadClick, this, ID_BUTTON5);
    Bind(wxEVT_BUTTON, &MainFrame::OnClearClick, this, ID_BUTTON1);
    Bind(wxEVT_TIMER, &MainFrame::OnStatusTimer, this, ID_TIMER1);
    Bind(wxEVT_CLOSE_WINDOW, &MainFrame::OnClose, this);

    // The program refused a named folder that cannot be used before the window came.
    userDataDir = ChooseUserDataDir().folder;
    ApplySettings();
    SetTitle(_("Ardel Macro Loader ") + "(v2.51)");
    SetIcons(AppIcons());
    macroDescription->SetLabel(wxEmptyString);
    FitMacroDescription();
    OrderTabsAsLaidOut();
    // The windows whose background is drawn again under every value box,
    // label or chart that changes.
    for (wxWindow* window : std::initializer_list<wxWindow*>{this, outputPage, plotPage, fleetPage})
        HoldThemeFont(*window);
}

MainFrame::~MainFrame() {
    if (mainFrame == this) mainFrame = nullptr;
    statusTimer.Stop();
    // The connected controller reports to these controls: it goes with them.
    if (currentController && &currentController->window == window_.get()) currentController.reset();
}

WindowSeam& MainFrame::Seam() const { return *window_; }

// The Output page's splitter stands left of the page by the border MSW
// draws before its panes, which it hides so. GTK draws none there: it stands
// at the page's edge, lest the first letters of the lines be cut; its right
// edge stays where it is on MSW.
#ifdef __WXMSW__
constexpr int OutputSplitterLeft = -4;
#else
constexpr int OutputSplitterLeft = 0;
#endif

// The Output page's controls, made when the page is first shown, with the
// text and the values that came meanwhile.
void MainFrame::CreateOutputControls() {
    outputSplitter = new wxSplitterWindow(outputPage, ID_SPLITTERWINDOW1, wxPoint(OutputSplitterLeft, 0),
                                          wxSize(548 - OutputSplitterLeft, 476),
                                          wxSP_3DSASH | wxSP_3DBORDER | wxRAISED_BORDER, "ID_SPLITTERWINDOW1");
    outputSplitter->SetMinSize(wxSize(10, 10));
    outputSplitter->SetMinimumPaneSize(10);
    outputSplitter->SetSashGravity(0.5);

    outputText = new wxTextCtrl(outputSplitter, ID_TEXTCTRL1, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                wxTE_MULTILINE | wxTE_READONLY, wxDefaultValidator, "ID_TEXTCTRL1");
    valuesPanel =
        new wxPanel(outputSplitter, ID_PANEL2, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "ID_PANEL2");
    registersHeading = new wxStaticText(valuesPanel, ID_STATICTEXT9, _("Debug Registers"), wxPoint(4, 4), wxDefaultSize,
                                        0, "ID_STATICTEXT9");
    floatsHeading = new wxStaticText(valuesPanel, ID_STATICTEXT3, _("Debug Floats"), wxPoint(4, 236), wxDefaultSize, 0,
                                     "ID_STATICTEXT3");
    CreateRowCaptions();
    outputSplitter->SplitVertically(outputText, valuesPanel, 0);
    outputSplitter->SetSashPosition(400, true);
    CreateValueBoxes();
    for (wxWindow* window : std::initializer_list<wxWindow*>{outputSplitter, valuesPanel}) HoldThemeFont(*window);
    ShowOutput(outputLog_.Text());
}

void MainFrame::CreateValueBoxes() {
    for (int i = 0; i < 8; ++i) {
        registerBoxes[i] =
            new wxTextCtrl(valuesPanel, ID_VALUEBOX, RegisterText(i), wxPoint(24, 22 + ValueRowPitch * i),
                           wxSize(82, 21), 0, wxDefaultValidator, "text");
        floatBoxes[i] = new wxTextCtrl(valuesPanel, ID_VALUEBOX, FloatText(i), wxPoint(24, 254 + ValueRowPitch * i),
                                       wxSize(82, 21), 0, wxDefaultValidator, "text");
    }
    // The monitor writes the boxes without text events: one comes from the user.
    Bind(wxEVT_TEXT, [this](wxCommandEvent&) { valueBoxTyped_ = true; }, ID_VALUEBOX);
}

void MainFrame::OrderTabsAsLaidOut() {
    wxWindow* const laidOut[] = {connectButton, downloadButton, uploadButton,  verifyButton, programBox,
                                 notebook,      runButton,      autorunButton, clearButton};
    for (std::size_t i = 1; i < std::size(laidOut); ++i) laidOut[i]->MoveAfterInTabOrder(laidOut[i - 1]);
    for (wxButton* button :
         {connectButton, downloadButton, uploadButton, verifyButton, runButton, autorunButton, clearButton})
        HighlightWhenFocused(button);
}

// The captions stand two lines apart to line up with the 26-pixel rows of
// value boxes: fifteen lines must fit eight rows. They are made with their
// font, taken from the page, and given their text after it: a label of a
// shown window that holds text learns the size of a new font only once the
// toolkit has restyled it.
void MainFrame::CreateRowCaptions() {
    const wxString captions = wxGetTranslation(RowCaptions);
    valuesPanel->SetFont(FontToFit(registersHeading, captions + "\n", wxSize(wxCoord(1000), 8 * ValueRowPitch)));
    registerRowCaptions = new wxStaticText(valuesPanel, ID_STATICTEXT8, wxEmptyString, wxPoint(8, 24), wxDefaultSize, 0,
                                           "ID_STATICTEXT8");
    floatRowCaptions = new wxStaticText(valuesPanel, ID_STATICTEXT7, wxEmptyString, wxPoint(8, 256), wxDefaultSize, 0,
                                        "ID_STATICTEXT7");
    valuesPanel->SetFont(wxNullFont);
    registerRowCaptions->SetLabel(captions);
    floatRowCaptions->SetLabel(captions);
}

// The controller's macro description, three lines ending in a date and time,
// must fit between the device text and the indicators inside the Device box.
wxString DownloadVerdictText(std::size_t bytes, double seconds) {
    return wxString::Format(_("Downloaded and verified\n%d bytes in %.1f s"), static_cast<int>(bytes), seconds);
}

void MainFrame::FitMacroDescription() {
    ShrinkFontToFit(macroDescription, "Device Macro:\n131122 Bytes\nWed Sep 30 23:59:59 2026", wxSize(138, 60));
}
