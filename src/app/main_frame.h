#pragma once
// The main window: the device box, the macro box, the Build, Output, Plot
// and Fleet pages, and the bottom row of Run, Autorun, progress and Clear.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/gauge.h>
#include <wx/menuitem.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/splitter.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include "app/fleet_command.h"
#include "app/output_log.h"
#include "discovery/device_info.h"

enum class IndicatorState;
class BuildPage;
class FleetPage;
struct ScanNotes;
class LongCommand;
class MainFrameWindow;
class PlotPage;
class WindowSeam;
class Zarvo;

class MainFrame : public wxFrame {
public:
    explicit MainFrame(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                       const wxSize& size = wxDefaultSize);
    ~MainFrame() override;

    // How the core reaches these controls: the sink the window's sessions,
    // scans and builds report to.
    WindowSeam& Seam() const;

    // Runs a build of the C source for the connected controller; the core
    // writes its report into page "Build".
    int CompileMacro(wxFileName source);

    // Command handlers.
    void OnConnectClick(wxCommandEvent& event);
    // The device list, opened for the command for several controllers, with
    // the controllers the Fleet page shows chosen again.
    void OnDownloadToChosenMenu(wxCommandEvent& event);
    void OnRunStopChosenMenu(wxCommandEvent& event);
    // Asks for the file and downloads it to every controller, verifies it
    // (and starts it when "Run after download" is checked); the Fleet page
    // shows how each went. The connected controller stays connected.
    void DownloadToChosen(const std::vector<DeviceInfo>& devices);
    // Starts every controller's macro when any of them is stopped, else stops them all.
    void RunStopChosen(const std::vector<DeviceInfo>& devices);
    void OnRunClick(wxCommandEvent& event);
    void OnAutorunClick(wxCommandEvent& event);
    void OnVerifyClick(wxCommandEvent& event);
    void OnUploadClick(wxCommandEvent& event);
    void OnDownloadClick(wxCommandEvent& event);
    // The file last chosen once more (a C source is built again first, even
    // when its last build failed); the file dialog when none was chosen yet.
    void OnDownloadAgain(wxCommandEvent& event);
    // Builds the C source last chosen, or one the file dialog asks for, and
    // downloads nothing.
    void OnBuildOnly(wxCommandEvent& event);
    // Whether a download that verified starts the macro, as Run would.
    void OnRunAfterDownload(wxCommandEvent& event);
    bool RunsAfterDownload() const { return runAfterDownload_; }
    void OnAbout(wxCommandEvent& event);
    void OnClearClick(wxCommandEvent& event);
    // The status monitor's tick.
    void OnStatusTimer(wxTimerEvent& event);
    // The idle pass walks the controls only when something asked for it.
    bool SendIdleEvents(wxIdleEvent& event) override;
    // Offers to download the last downloaded file again when it changed on disk.
    void WatchDownloadedFile();
    // Empties the macro description; the status monitor shows the next
    // description the controller sends.
    void RenewMacroDescription();
    // A close waits while a command runs.
    void OnClose(wxCloseEvent& event);
    // The Output page's text, kept with the time each message arrived; the
    // page shows it once it is first shown.
    void AppendOutput(const wxString& text);
    void ClearOutput();
    // The arrival time before each line of the Output page, or not.
    void ShowOutputTimes(bool shown);
    // The Output page's text as it shows it, into a file the user chooses.
    void OnSaveOutput(wxCommandEvent& event);
    // What the Output page shows (or will show, before it is first shown).
    wxString OutputText() const;

    static const long ID_STATICBOX1;
    static const long ID_STATICBOX3;
    static const long ID_BUTTON2;
    static const long ID_STATICTEXT1;
    static const long ID_BUTTON3;
    static const long ID_BUTTON4;
    static const long ID_BUTTON6;
    static const long ID_BUTTON7;
    static const long ID_BUTTON5;
    static const long ID_STATICTEXT4;
    static const long ID_GAUGE1;
    static const long ID_BUTTON1;
    static const long ID_STATICBITMAP1;
    static const long ID_STATICBITMAP2;
    static const long ID_STATICBITMAP3;
    static const long ID_STATICTEXT5;
    static const long ID_STATICTEXT6;
    static const long ID_STATICTEXT2;
    static const long ID_NOTEBOOK1;
    static const long ID_RICHTEXTCTRL1;
    static const long ID_PANEL1;
    static const long ID_SPLITTERWINDOW1;
    static const long ID_TEXTCTRL1;
    static const long ID_PANEL2;
    static const long ID_STATICTEXT9;
    static const long ID_STATICTEXT3;
    static const long ID_STATICTEXT8;
    static const long ID_STATICTEXT7;
    static const long ID_TEXTCTRL2;
    static const long ID_TIMER1;
    static const long ID_STATICTEXT10;
    // The one identifier the sixteen value boxes share.
    static const long ID_VALUEBOX;

    wxStaticBox* macroBox;
    wxStaticBox* deviceBox;
    wxButton* connectButton;
    wxStaticText* deviceText;
    wxButton* runButton;
    wxButton* autorunButton;
    wxButton* verifyButton;
    wxButton* uploadButton;
    wxButton* downloadButton;
    wxStaticText* macroDescription;
    wxGauge* progressGauge;
    wxButton* clearButton;
    wxStaticBitmap* enabledIndicator;
    wxStaticBitmap* autorunIndicator;
    wxStaticBitmap* runningIndicator;
    wxStaticText* enabledCaption;
    wxStaticText* autorunCaption;
    wxStaticText* runningCaption;
    wxNotebook* notebook;
    wxRichTextCtrl* buildReport;
    wxPanel* outputPage;
    wxSplitterWindow* outputSplitter = nullptr;
    wxTextCtrl* outputText = nullptr;
    wxPanel* valuesPanel = nullptr;
    wxStaticText* registersHeading = nullptr;
    wxStaticText* floatsHeading = nullptr;
    wxStaticText* registerRowCaptions = nullptr;
    wxStaticText* floatRowCaptions = nullptr;
    wxTextCtrl* programBox;
    wxStaticText* downloadVerdict;  // how the last download went, under the program box

    PlotPage* plotPage;    // the third page, beside Build and Output
    FleetPage* fleetPage;  // the fourth: the controllers a command for several serves
    // The most controllers the Fleet page serves at once; 0: all of them.
    std::size_t fleetJobs = 0;

    wxTextCtrl* registerBoxes[8] = {};
    wxTextCtrl* floatBoxes[8] = {};
    // Made by the first Download and kept, so it remembers its folder.
    wxFileDialog* downloadDialog = nullptr;
    wxTimer statusTimer;

private:
    // The download's file dialog; GTK's file chooser keeps watching the
    // system's mounts while it exists, so an idle window has none.
    wxFileDialog& DownloadDialog();
    // Downloads the file (a C source built first), says how it went under the
    // program box and starts the macro when asked to.
    void DownloadFile(const std::string& path);
    // A C source whose build failed is watched all the same: saving it again
    // offers the download that builds it.
    void WatchFailedBuild(const std::string& path);
    // The device list window; what was chosen in it is acted on once it has closed.
    void ShowDeviceList(const std::vector<DeviceInfo>& chosenBefore, long enterCommand);
    // What the scan left out, in the Output page.
    void TellScanNotes(const ScanNotes& notes);
    // The Fleet page's Cancel, "Retry failed" and "Save report...".
    void BindFleetPage();
    // Whether a command for several controllers may start: none is at work
    // (else the user is told so).
    bool FleetIdle();
    void StartFleet(FleetCommand::Kind kind, const std::vector<DeviceInfo>& devices, const std::string& file);
    // What the window remembers between runs.
    void ApplySettings();
    void AddMenuBar();
    void OnShortcutKey(wxKeyEvent& event);
    std::vector<wxMenuItem*> MenuItems() const;
    // Tab goes through the controls as they are laid out, top to bottom,
    // left to right.
    void OrderTabsAsLaidOut();
    void CreateOutputControls();
    // Appends to the Output page, scrolled to its end; while the page is
    // hidden, once it is shown.
    void ShowOutput(const wxString& shown);
    // What came for the Output page while it was hidden, text and values.
    void CatchUpOutputPage();
    void CreateValueBoxes();
    // The texts of the value boxes: the values last shown.
    wxString RegisterText(int index) const;
    wxString FloatText(int index) const;
    void CreateRowCaptions();
    void FitMacroDescription();
    // Hands the controller's debug values to the Plot page.
    void PlotValues(const Zarvo& controller);
    // What the tick shows: the controller's flags, values and description.
    void ShowControllerStatus();
    // Writes the debug values that changed into their boxes.
    void ShowValues(const Zarvo& controller);
    // Writes the values that changed since the boxes last showed them.
    void RenewValueBoxes();
    // The bits of the boxes in staleBoxes_.
    static constexpr unsigned RegisterBox(int index) { return 1u << index; }
    static constexpr unsigned FloatBox(int index) { return 1u << (8 + index); }
    // The description of the macro the controller holds; empty while none answers.
    void ShowMacroDescription(const Zarvo* live);

    std::unique_ptr<BuildPage> buildPage_;     // the log and its diagnostics
    std::unique_ptr<MainFrameWindow> window_;  // how the core reaches these controls
    int longCommands_ = 0;                       // long commands running now
    bool closeRequested_ = false;                // a close waits for them
    // The bits of the value each value box shows; every box starts at "0".
    std::uint32_t shownRegisterBits_[8] = {};
    std::uint32_t shownFloatBits_[8] = {};
    bool valueBoxTyped_ = false;  // the user typed into a value box since the last tick
    unsigned staleBoxes_ = 0;  // the boxes whose value changed while the page was hidden
    // What the status tick last showed in the three indicators and the Run
    // button; nothing before the first tick.
    std::optional<IndicatorState> shownIndicators_[3];
    std::optional<bool> shownStopLabel_;
    // The time stamp and word count of the macro the description shows; none
    // while it shows none.
    std::optional<std::pair<std::uint32_t, std::uint16_t>> shownMacro_;
    OutputLog outputLog_;  // the Output page's messages, also before the page was first shown
    wxString unshownOutput_;  // the text that came while the page was hidden
    std::string lastChosenFile_;  // the file the last Download or Build only chose
    std::unique_ptr<FleetCommand> fleet_;  // the command the Fleet page shows
    bool runAfterDownload_ = false;

    friend class LongCommand;
    friend class MainFrameWindow;
};

// What the window says of a download that verified.
wxString DownloadVerdictText(std::size_t bytes, double seconds);

// The main window, once the application has shown it.
extern MainFrame* mainFrame;
