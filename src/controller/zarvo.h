#pragma once
// One Zarvo controller's session: its identity, its connection, its image,
// how its transfers go and what its builds are made from, and the state the
// status poll mirrors from it. Its operations are the transfer's and the
// build's, on this controller.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <wx/string.h>

#include "controller/ardel_controller.h"
#include "link/controller_connection.h"
#include "macro_build/build_inputs.h"
#include "macro_build/memory_use.h"
#include "transfer/controller_status.h"
#include "transfer/macro_image.h"
#include "transfer/program_control.h"
#include "transfer/transfer_options.h"

class Zarvo : public ArdelController, public ControllerConnection, public ControllerStatus {
public:
    // The session reports to the window, which must outlive it: its boxes,
    // gauge, panes and waits go there and nowhere else. The window's
    // controller works on macroImage; any other session brings an image of
    // its own, which must outlive it.
    explicit Zarvo(WindowSeam& window, MacroImage& image = macroImage, TransferOptions transfer = {},
                   BuildInputs build = {});

    // Takes the controller's address and opens its socket on the adapter,
    // the round trips told to the session's trace.
    bool Connect(const std::string& address, const std::string& adapter);

    bool UploadMacro(wxFileName file) override;
    bool VerifyMacro() override;
    void DownloadMacro(std::string path) override;
    bool LoadMacroFile(std::string path) override;
    void PollStatus() override;
    void ToggleRun() override;
    void ToggleAutorun() override;
    bool BuildMacro(wxFileName source) override;
    bool WriteLinkerScript(wxString programOrigin, wxString programLength, wxString dataOrigin,
                           wxString dataLength) override;

    // The operations above, each giving back its outcome for a front-end to act on.
    Outcome Upload(const wxFileName& file);
    Outcome Verify();
    Outcome Download(const std::string& path);
    // Downloads the image the session holds, stopping a running macro first, and verifies it.
    Outcome Send();
    Outcome Load(const std::string& path);
    // Waits for a fresh status reply that shows what reached asks for.
    Outcome AwaitStatus(const std::function<bool(const ControllerStatus&)>& reached = AnyStatus);
    // Starts or stops the macro, or switches its autorun, when the status
    // last read differs; done once a status reply shows the state asked for.
    Outcome SetRunning(bool running);
    Outcome SetAutorun(bool on);
    // BuildMacro's work: done once the linker script and build.bat are
    // written; a file error after its box, or a build not prepared
    // (UnpreparedBuild) after its reason in the build pane.
    Outcome WriteBuildFiles(const wxFileName& source);

    std::string hardware;
    std::string serialNumber;
    wxString fileWildcard;
    MacroImage& image;
    TransferOptions transferOptions;
    BuildInputs buildInputs;
    // The memory windows the last build was linked for; none when the controller reported none.
    std::optional<MemoryMap> linkedWindows;

private:
    Outcome Switch(bool ControllerStatus::*flag, bool wanted, void (Zarvo::*toggle)());
};

// The files a session downloads, as a file dialog's filter: every
// session's fileWildcard, and the window's for several controllers.
extern const char* const ZarvoFileWildcard;

// The connected controller; null until a device is chosen.
extern std::unique_ptr<Zarvo> currentController;
