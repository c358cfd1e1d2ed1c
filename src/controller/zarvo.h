#pragma once
// The connected Zarvo controller: its identity, its connection, and the state
// the status poll mirrors from it. Its operations are the transfer's and the
// build's, on this controller.

#include <memory>
#include <string>

#include <wx/string.h>

#include "controller/ardel_controller.h"
#include "link/controller_connection.h"
#include "transfer/controller_status.h"

class Zarvo : public ArdelController, public ControllerConnection, public ControllerStatus {
public:
    Zarvo();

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
    Outcome Load(const std::string& path);

    std::string hardware;
    std::string serialNumber;
    wxString fileWildcard;
};

// The connected controller; null until a device is chosen.
extern std::unique_ptr<Zarvo> currentController;
