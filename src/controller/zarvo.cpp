#include "controller/zarvo.h"

#include "controller/controller_build.h"
#include "link/wait.h"
#include "macro_build/build_folder_lock.h"
#include "macro_build/build_script.h"
#include "macro_build/linker_script.h"
#include "macro_build/mem_specs.h"
#include "platform/ipv4_text.h"
#include "transfer/download.h"
#include "transfer/macro_image.h"
#include "transfer/program_control.h"
#include "transfer/transfer_in_progress.h"
#include "transfer/transfer_message.h"
#include "transfer/upload.h"
#include "transfer/verify.h"

std::unique_ptr<Zarvo> currentController;

Zarvo::Zarvo() : fileWildcard("Zarvo Macro|*.bas;*.c;*.hnc|All Files (*.*)|*.*||") {}

bool Zarvo::UploadMacro(wxFileName file) {
    const TransferGuard running;
    return UploadImage(*this, *this, file);
}

bool Zarvo::VerifyMacro() {
    const TransferGuard running;
    if (macroImageLength == 0) {
        ShowTransferMessage({OutcomeKind::FileError, "No File Loaded yet!!"});
        return false;
    }
    if (!currentController) {
        ShowTransferMessage({OutcomeKind::NoResponse, NoControllerText});
        return false;
    }
    return VerifyImage(*this);
}

void Zarvo::DownloadMacro(std::string path) {
    const TransferGuard running;
    if (!currentController) {
        ShowTransferMessage({OutcomeKind::NoResponse, NoControllerText});
        return;
    }
    if (!LoadMacroFile(path) || macroImageLength == 0) return;
    if (macroRunning) {
        ToggleRun();
        Pause(200);
    }
    // Verification reports its own failures; success stays silent.
    if (SendImage(*this)) VerifyMacro();
}

bool Zarvo::LoadMacroFile(std::string path) {
    const TransferGuard running;
    // A C source's build and the read of its image hold the build folder.
    const BuildFolderScope buildFolder;
    return LoadImageFile(path, BuildImageOf);
}

void Zarvo::PollStatus() { PollControllerStatus(*this, *this, currentController != nullptr); }

void Zarvo::ToggleRun() { SendRunRequest(*this, !macroRunning); }

void Zarvo::ToggleAutorun() { SendAutorunSetting(*this, !macroAutorun); }

bool Zarvo::BuildMacro(wxFileName source) {
    // A name the script cannot carry would change what it runs: nothing is
    // asked of the controller and nothing is written.
    BuildScriptValues values;
    if (!ComposeBuildScript(source, values)) return false;
    const MemSpecsReply reply = RequestMemSpecs(deviceSocket.get(), platform::FormatIpv4(ipAddress));
    WriteLinkerScript(HexText(reply.programOrigin), HexText(reply.programLength), HexText(reply.dataOrigin),
                      HexText(reply.dataLength));
    return WriteBuildScript(values);
}

bool Zarvo::WriteLinkerScript(wxString programOrigin, wxString programLength, wxString dataOrigin,
                              wxString dataLength) {
    return WriteLinkerScriptFile(programOrigin, programLength, dataOrigin, dataLength);
}
