#pragma once
// The connected Zarvo controller: its identity, its socket, and the state
// the status poll mirrors from it.

#include <cstdint>
#include <memory>
#include <string>

#include <wx/string.h>

#include "link/ardel_controller.h"
#include "link/device_socket.h"

class Zarvo : public ArdelController {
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

    std::unique_ptr<DeviceSocket> deviceSocket;  // closed when the controller goes
    std::uint32_t ipAddress = 0;                 // network byte order
    bool online = false;
    bool macroRunning = false;
    bool macroAutorun = false;
    bool macroEnabled = false;
    std::string hardware;
    std::string serialNumber;
    wxString fileWildcard;
    wxString deviceMacroText;
    std::int32_t debugRegisters[8] = {};
    float debugFloats[8] = {};
    int missedPolls = 0;
    // The stored macro as the last status reply gave it, for front-ends that
    // show numbers rather than deviceMacroText.
    std::uint32_t macroTime = 0;   // seconds since 1970-01-01 00:00 UTC
    std::uint16_t macroWords = 0;  // size in 16-bit words
    unsigned statusReplies = 0;    // status replies taken so far: a fresh one moves it on

private:
    // Sends a request to the controller through its socket.
    bool SendToController(const void* buffer, std::size_t length) const;
    // The same for a request whose reply is awaited: datagrams already
    // waiting cannot answer it and are dropped first.
    bool SendRequest(const void* buffer, std::size_t length) const;
};

// The connected controller; null until a device is chosen.
extern std::unique_ptr<Zarvo> currentController;
