#include "controller/zarvo.h"

#include <utility>

#include "controller/controller_build.h"
#include "controller/macro_load.h"
#include "link/wait.h"
#include "macro_build/build_folder_lock.h"
#include "macro_build/build_script.h"
#include "macro_build/kept_mem_specs.h"
#include "macro_build/linker_script.h"
#include "macro_build/mem_specs.h"
#include "platform/ipv4_text.h"
#include "seam/window_seam.h"
#include "transfer/download.h"
#include "transfer/macro_image.h"
#include "transfer/program_control.h"
#include "transfer/transfer_in_progress.h"
#include "transfer/transfer_message.h"
#include "transfer/upload.h"
#include "transfer/verify.h"

std::unique_ptr<Zarvo> currentController;

const char* const ZarvoFileWildcard = "Zarvo Macro|*.bas;*.c;*.hnc|All Files (*.*)|*.*||";

Zarvo::Zarvo(WindowSeam& window, MacroImage& image, TransferOptions transfer, BuildInputs build)
    : ControllerConnection(window),
      fileWildcard(ZarvoFileWildcard),
      image(image),
      transferOptions(std::move(transfer)),
      buildInputs(std::move(build)) {}

bool Zarvo::Connect(const std::string& address, const std::string& adapter) {
    return ControllerConnection::Connect(address, adapter, transferOptions.roundTripTrace);
}

bool Zarvo::UploadMacro(wxFileName file) { return Upload(file).Done(); }

bool Zarvo::VerifyMacro() { return Verify().Done(); }

void Zarvo::DownloadMacro(std::string path) { Download(path); }

bool Zarvo::LoadMacroFile(std::string path) { return Load(path).Done(); }

Outcome Zarvo::Upload(const wxFileName& file) {
    const TransferGuard running;
    return UploadImage(*this, *this, file);
}

Outcome Zarvo::Verify() {
    const TransferGuard running;
    if (image.length == 0) return EndWith(window, {OutcomeKind::FileError, "No File Loaded yet!!"});
    if (!deviceSocket) return EndWith(window, {OutcomeKind::NoResponse, NoControllerText});
    return VerifyImage(*this, image);
}

Outcome Zarvo::Download(const std::string& path) {
    const TransferGuard running;
    if (!deviceSocket) return EndWith(window, {OutcomeKind::NoResponse, NoControllerText});
    const Outcome loaded = Load(path);
    return loaded.Done() ? Send() : loaded;
}

Outcome Zarvo::Send() {
    const TransferGuard running;
    if (image.length == 0) return EndWith(window, {OutcomeKind::FileError, "No File Loaded yet!!"});
    if (!deviceSocket) return EndWith(window, {OutcomeKind::NoResponse, NoControllerText});
    if (macroRunning) {
        ToggleRun();
        Pause(200, window);
    }
    const Outcome sent = SendImage(*this, image, transferOptions.downloadAttempts);
    // Verification reports its own failures; success stays silent.
    return sent.Done() ? Verify() : sent;
}

Outcome Zarvo::Load(const std::string& path) {
    const TransferGuard running;
    // A C source's build and the read of its image hold the build folder.
    const BuildFolderScope buildFolder;
    return LoadMacroInto(window, image, path, [this](const wxFileName& source) { return BuildImageOf(*this, source); });
}

// A session asks again while it is connected: one with an image of its own
// (a fleet's) always, the one on the window's macroImage only while it is
// the connected controller.
void Zarvo::PollStatus() {
    const bool connected = &image != &macroImage || currentController.get() == this;
    PollControllerStatus(*this, *this, connected);
}

void Zarvo::ToggleRun() { SendRunRequest(*this, !macroRunning); }

void Zarvo::ToggleAutorun() { SendAutorunSetting(*this, !macroAutorun); }

Outcome Zarvo::AwaitStatus(const std::function<bool(const ControllerStatus&)>& reached) {
    return AwaitControllerStatus(*this, *this, reached);
}

Outcome Zarvo::SetRunning(bool running) { return Switch(&ControllerStatus::macroRunning, running, &Zarvo::ToggleRun); }

Outcome Zarvo::SetAutorun(bool on) { return Switch(&ControllerStatus::macroAutorun, on, &Zarvo::ToggleAutorun); }

Outcome Zarvo::Switch(bool ControllerStatus::*flag, bool wanted, void (Zarvo::*toggle)()) {
    // The toggles decide from the state last read: only a differing state is switched.
    if (this->*flag == wanted) return {};
    (this->*toggle)();
    return AwaitStatus([flag, wanted](const ControllerStatus& status) { return status.*flag == wanted; });
}

bool Zarvo::BuildMacro(wxFileName source) { return WriteBuildFiles(source).Done(); }

Outcome Zarvo::WriteBuildFiles(const wxFileName& source) {
    // A name the script cannot carry would change what it runs: nothing is
    // asked of the controller and nothing is written.
    BuildScriptValues values;
    if (!ComposeBuildScript(window, source, buildInputs.includeFolder, values)) return UnpreparedBuild();
    const std::optional<MemSpecsReply>& offline = buildInputs.offlineMemSpecs;
    const MemSpecsReply reply =
        offline ? *offline : RequestMemSpecs(window, deviceSocket.get(), platform::FormatIpv4(ipAddress));
    // Kept for builds without the controller; the build goes on when they cannot be, and says so.
    if (!offline && reply.Accepted()) {
        const wxString notKept = KeepMemSpecs(serialNumber, reply);
        if (!notKept.empty()) window.WriteBuildText("NOTE: The Mem Specs are not kept: " + notKept + "\n");
    }
    linkedWindows.reset();
    if (reply.Accepted())
        linkedWindows = MemoryMap{{reply.programOrigin, reply.programLength}, {reply.dataOrigin, reply.dataLength}};
    // The folder comes first, so that the first build on a fresh machine has its linker script.
    MakeBuildFolder();
    // A linker script that cannot be written (a full disk) ends the build: no link can succeed without it.
    const Outcome linkerScript = WriteLinkerScriptFile(window, HexText(reply.programOrigin), HexText(reply.programLength),
                                                       HexText(reply.dataOrigin), HexText(reply.dataLength));
    if (!linkerScript.Done()) return linkerScript;
    return WriteBuildScript(window, values);
}

bool Zarvo::WriteLinkerScript(wxString programOrigin, wxString programLength, wxString dataOrigin,
                              wxString dataLength) {
    return WriteLinkerScriptFile(window, programOrigin, programLength, dataOrigin, dataLength).Done();
}
