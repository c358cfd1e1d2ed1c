// The main window's menu bar: every command of the buttons, reachable from
// the keyboard with mnemonics and shortcuts, the commands for several
// controllers, the Output page's times and its saving, and the About box.
#include <memory>
#include <vector>

#include <wx/accel.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>

#include "app/loader_options.h"
#include "app/main_frame.h"
#include "app/settings_file.h"
#include "macro_build/build_folder.h"

namespace {

const long ID_MENU_DOWNLOAD = wxNewId();
const long ID_MENU_DOWNLOAD_AGAIN = wxNewId();
const long ID_MENU_BUILD_ONLY = wxNewId();
const long ID_MENU_RUN_AFTER_DOWNLOAD = wxNewId();
const long ID_MENU_UPLOAD = wxNewId();
const long ID_MENU_VERIFY = wxNewId();
const long ID_MENU_CONNECT = wxNewId();
const long ID_MENU_RUN = wxNewId();
const long ID_MENU_AUTORUN = wxNewId();
const long ID_MENU_DOWNLOAD_TO_CHOSEN = wxNewId();
const long ID_MENU_RUN_STOP_CHOSEN = wxNewId();
const long ID_MENU_SHOW_TIMES = wxNewId();
const long ID_MENU_SAVE_OUTPUT = wxNewId();

wxMenuBar* MakeMenuBar() {
    auto* macro = new wxMenu;
    macro->Append(ID_MENU_DOWNLOAD, _("&Download...\tCtrl+O"));
    macro->Append(ID_MENU_DOWNLOAD_AGAIN, _("Download &again\tF5"));
    macro->Append(ID_MENU_BUILD_ONLY, _("&Build only\tCtrl+B"));
    macro->Append(ID_MENU_UPLOAD, _("&Upload...\tCtrl+S"));
    macro->Append(ID_MENU_VERIFY, _("&Verify"));
    macro->AppendSeparator();
    macro->AppendCheckItem(ID_MENU_RUN_AFTER_DOWNLOAD, _("&Run after download"));
    macro->AppendSeparator();
    macro->Append(wxID_EXIT);  // the platform's own label and shortcut
    auto* controller = new wxMenu;
    controller->Append(ID_MENU_CONNECT, _("&Connect...\tCtrl+K"));
    controller->Append(ID_MENU_RUN, _("&Run/Stop\tF6"));
    controller->Append(ID_MENU_AUTORUN, _("&Autorun"));
    controller->AppendSeparator();
    // They open the device list, where the controllers are chosen; Enter there runs the command.
    controller->Append(ID_MENU_DOWNLOAD_TO_CHOSEN, wxString::FromUTF8("&Download to selected\xE2\x80\xA6"));
    controller->Append(ID_MENU_RUN_STOP_CHOSEN, wxString::FromUTF8("Run/Stop &selected\xE2\x80\xA6"));
    auto* output = new wxMenu;
    output->AppendCheckItem(ID_MENU_SHOW_TIMES, _("Show &times"));
    output->Append(ID_MENU_SAVE_OUTPUT, wxString::FromUTF8("&Save output\xE2\x80\xA6"));
    auto* help = new wxMenu;
    help->Append(wxID_ABOUT, _("&About"));
    auto* bar = new wxMenuBar;
    bar->Append(macro, _("&Macro"));
    bar->Append(controller, _("&Controller"));
    bar->Append(output, _("&Output"));
    bar->Append(help, _("&Help"));
    return bar;
}

}  // namespace

void MainFrame::AddMenuBar() {
    SetMenuBar(MakeMenuBar());
    using Handler = void (MainFrame::*)(wxCommandEvent&);
    const std::pair<long, Handler> commands[] = {
        {ID_MENU_DOWNLOAD, &MainFrame::OnDownloadClick},
        {ID_MENU_DOWNLOAD_AGAIN, &MainFrame::OnDownloadAgain},
        {ID_MENU_BUILD_ONLY, &MainFrame::OnBuildOnly},
        {ID_MENU_UPLOAD, &MainFrame::OnUploadClick},
        {ID_MENU_VERIFY, &MainFrame::OnVerifyClick},
        {ID_MENU_CONNECT, &MainFrame::OnConnectClick},
        {ID_MENU_RUN, &MainFrame::OnRunClick},
        {ID_MENU_AUTORUN, &MainFrame::OnAutorunClick},
        {ID_MENU_DOWNLOAD_TO_CHOSEN, &MainFrame::OnDownloadToChosenMenu},
        {ID_MENU_RUN_STOP_CHOSEN, &MainFrame::OnRunStopChosenMenu},
        {ID_MENU_SAVE_OUTPUT, &MainFrame::OnSaveOutput},
        {wxID_ABOUT, &MainFrame::OnAbout},
    };
    for (const auto& [id, handler] : commands) {
        Bind(wxEVT_MENU, [this, handler = handler](wxCommandEvent& event) {
            // A shortcut pressed while a command runs goes nowhere, as a click does.
            if (longCommands_ == 0) (this->*handler)(event);
        }, id);
    }
    Bind(wxEVT_MENU, [this](wxCommandEvent& event) { ShowOutputTimes(event.IsChecked()); }, ID_MENU_SHOW_TIMES);
    // A setting, not a command: it may change while a command runs.
    Bind(wxEVT_MENU, &MainFrame::OnRunAfterDownload, this, ID_MENU_RUN_AFTER_DOWNLOAD);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { Close(); }, wxID_EXIT);
    Bind(wxEVT_CHAR_HOOK, &MainFrame::OnShortcutKey, this);
}

// The window sees every key before the focused control: GTK lets a focused
// control that takes keys (the Build page) swallow a shortcut without a
// modifier, such as F5, before the menu sees it.
void MainFrame::OnShortcutKey(wxKeyEvent& event) {
    for (const wxMenuItem* item : MenuItems()) {
        const std::unique_ptr<wxAcceleratorEntry> shortcut(item->GetAccel());
        if (shortcut && shortcut->GetKeyCode() == event.GetKeyCode() &&
            shortcut->GetFlags() == (event.GetModifiers() & (wxMOD_CONTROL | wxMOD_ALT | wxMOD_SHIFT))) {
            ProcessCommand(item->GetId());
            return;
        }
    }
    event.Skip();
}

std::vector<wxMenuItem*> MainFrame::MenuItems() const {
    std::vector<wxMenuItem*> items;
    const wxMenuBar* bar = GetMenuBar();
    for (std::size_t menu = 0; menu < bar->GetMenuCount(); ++menu)
        for (wxMenuItem* item : bar->GetMenu(menu)->GetMenuItems()) items.push_back(item);
    return items;
}

namespace {

const char* const RunAfterDownloadKey = "Macro/RunAfterDownload";

}  // namespace

void MainFrame::ApplySettings() {
    SettingsFile settings;
    runAfterDownload_ = settings.Values().ReadBool(RunAfterDownloadKey, false);
    GetMenuBar()->Check(ID_MENU_RUN_AFTER_DOWNLOAD, runAfterDownload_);
}

void MainFrame::OnRunAfterDownload(wxCommandEvent& event) {
    runAfterDownload_ = event.IsChecked();
    // Kept for the next run; a file that cannot be written costs only that.
    SettingsFile settings;
    settings.Values().Write(RunAfterDownloadKey, runAfterDownload_);
    settings.Save();
}

void MainFrame::OnAbout(wxCommandEvent&) {
    const wxString text = wxString::FromUTF8(LoaderVersionText()) + "\n" + _("Data folder: ") + userDataDir + "\n" +
                          _("Build folder: ") + BuildFolder();
    wxMessageBox(text, _("About Zarvo Macro Loader"), wxOK | wxICON_INFORMATION, this);
}
