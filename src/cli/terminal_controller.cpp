#include "cli/terminal_controller.h"

#include <wx/filename.h>

#include "macro_build/build_folder.h"

namespace {

std::string LockPath() {
    // The folder of the lock is the user's data folder, made when missing.
    if (!wxFileName::DirExists(userDataDir)) wxFileName::Mkdir(userDataDir, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    return std::string((userDataDir + wxFILE_SEP_PATH + "build.lock").utf8_str());
}

}  // namespace

BuildFolderLock::BuildFolderLock() : lock_(LockPath()) {}

bool TerminalController::LoadMacroFile(std::string path) {
    // The build and the read of its image happen under the lock.
    const BuildFolderLock buildFolder;
    return Zarvo::LoadMacroFile(std::move(path));
}
