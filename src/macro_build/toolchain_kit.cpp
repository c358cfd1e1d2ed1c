#include "macro_build/toolchain_kit.h"

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>

#include "platform/executable_path.h"
#include "platform/path_text.h"
#include "platform/piped_child.h"

namespace {

const char CompilerDriver[] = "pic32-gcc.exe";
const char KitInstaller[] = "install.sh";
const char StagingFolderName[] = "kit-install";

wxString InFolder(const wxString& folder, const wxString& name) { return folder + wxFILE_SEP_PATH + name; }

std::string Utf8(const wxString& text) { return std::string(text.utf8_str()); }

// An absolute folder without "." or ".." steps, as the user would type it.
wxString CleanFolder(const wxString& folder) {
    wxFileName name = wxFileName::DirName(folder);
    name.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE);
    return name.GetPath();
}

void RemoveFolder(const wxString& folder) {
    if (wxDirExists(folder)) wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
}

bool MoveFile(const wxString& file, const wxString& buildFolder, std::string& problem) {
    const wxString target = InFolder(buildFolder, wxFileName(file).GetFullName());
    if (wxRenameFile(file, target, true)) return true;
    problem = "cannot move " + Utf8(file) + " to " + Utf8(target);
    return false;
}

// Moves every file of the staging folder into the build folder, the
// compiler driver last: until it is there, the folder counts as having no
// toolchain and the next build installs again.
bool MoveInto(const wxString& staging, const wxString& buildFolder, std::string& problem) {
    wxArrayString files;
    wxDir::GetAllFiles(staging, &files, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN);
    const wxString driver = InFolder(staging, CompilerDriver);
    for (const wxString& file : files)
        if (file != driver && !MoveFile(file, buildFolder, problem)) return false;
    return !wxFileExists(driver) || MoveFile(driver, buildFolder, problem);
}

}  // namespace

std::vector<wxString> ToolchainKitPlaces() {
    const wxString programFolder = wxFileName(platform::WidePath(platform::ExecutablePath())).GetPath();
    return {CleanFolder(programFolder + "/../share/zarvo-macro-loader/pic32-toolchain"),
            CleanFolder(InFolder(programFolder, "pic32-toolchain"))};
}

wxString FindToolchainKit() {
    for (const wxString& place : ToolchainKitPlaces())
        if (wxFileExists(InFolder(place, KitInstaller))) return place;
    return {};
}

bool HasToolchain(const wxString& buildFolder) { return wxFileExists(InFolder(buildFolder, CompilerDriver)); }

bool InstallToolchainKit(const wxString& kit, const wxString& buildFolder, std::string& problem) {
    wxLogNull quiet;  // every failure is told in problem
    const std::string failed = "installing the PIC32 toolchain kit from " + Utf8(kit) + " into " +
                               Utf8(buildFolder) + " failed: ";
    if (!wxDirExists(buildFolder)) wxFileName::Mkdir(buildFolder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    const wxString staging = InFolder(buildFolder, StagingFolderName);
    RemoveFolder(staging);  // a leftover of an install that was cut short
    if (!wxFileName::Mkdir(staging, wxS_DIR_DEFAULT)) {
        problem = failed + "cannot make the folder " + Utf8(staging);
        return false;
    }
    // The kit's header goes with its tools: the build passes the build
    // folder to the compiler as an include folder, whatever the current folder.
    const std::string stagingPath = platform::NarrowPath(staging);
    platform::PipedChild installer;
    std::string error;
    if (!installer.Start({"/bin/sh", platform::NarrowPath(InFolder(kit, KitInstaller)), stagingPath, stagingPath},
                         error, platform::ChildInput::Empty, platform::ChildErrors::WithOutput)) {
        RemoveFolder(staging);
        problem = failed + "cannot start /bin/sh: " + error;
        return false;
    }
    std::string said;
    for (std::string line; installer.ReadLine(line);) said += "\n" + line;
    const int exitCode = installer.Wait();
    std::string moveProblem;
    const bool installed = exitCode == 0 && MoveInto(staging, buildFolder, moveProblem);
    RemoveFolder(staging);
    if (installed) return true;
    problem = failed + (exitCode != 0 ? "its installer ended with exit code " + std::to_string(exitCode) : moveProblem) +
              said;
    return false;
}

std::string NoToolchainText(const wxString& buildFolder) {
    const std::string folder = Utf8(buildFolder);
    std::string places;
    for (const wxString& place : ToolchainKitPlaces()) places += (places.empty() ? "" : " and ") + Utf8(place);
    return "no PIC32 toolchain in " + folder + " (no " + CompilerDriver +
           " there), and no toolchain kit to install one from: looked in " + places +
           ".\nTo install one: run tools/pic32-toolchain/install.sh \"" + folder + "\" \"" + folder +
           "\" from the source tree; or put the kit in one of those folders (the zarvo-macro-loader package "
           "does) and build again or run zarvo setup; or copy a PIC32 toolchain (pic32-gcc.exe, "
           "pic32-bin2hex.exe, hex2bin, startup.S, CMacro.c, elf32pic32mx.x.ld, libm.a) into that folder.";
}

bool ReadyToolchain(const wxString& buildFolder, std::string& buildLog) {
    if (HasToolchain(buildFolder)) return true;
    const wxString kit = FindToolchainKit();
    if (kit.empty()) {
        buildLog += "ERROR: " + NoToolchainText(buildFolder) + "\n";
        return false;
    }
    std::string problem;
    if (!InstallToolchainKit(kit, buildFolder, problem)) {
        buildLog += "ERROR: " + problem + "\n";
        return false;
    }
    buildLog += "The build folder " + Utf8(buildFolder) + " had no PIC32 toolchain: installed the toolchain kit from " +
                Utf8(kit) + ".\n\n";
    return true;
}
