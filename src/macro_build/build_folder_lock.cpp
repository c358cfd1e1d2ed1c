#include "macro_build/build_folder_lock.h"

#include <memory>
#include <string>

#include <wx/filename.h>

#include "link/wait.h"
#include "macro_build/build_folder.h"
#include "platform/file_lock.h"
#include "seam/window_seam.h"

namespace {

// How often a waiting build tries the lock again.
constexpr unsigned RetryMilliseconds = 50;

// Each thread's own: a lock file opened anew excludes every other opening,
// another thread's of this program included.
thread_local int openScopes = 0;
thread_local std::unique_ptr<platform::FileLock> buildFolderLock;

std::string LockPath() {
    // The folder of the lock is the user's data folder, made when missing.
    if (!wxFileName::DirExists(userDataDir)) wxFileName::Mkdir(userDataDir, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    return std::string((userDataDir + wxFILE_SEP_PATH + "build.lock").utf8_str());
}

}  // namespace

BuildFolderScope::BuildFolderScope() { ++openScopes; }

BuildFolderScope::~BuildFolderScope() {
    if (--openScopes == 0) buildFolderLock.reset();
}

bool TakeBuildFolder(WindowSeam& window) {
    if (buildFolderLock && buildFolderLock->IsHeld()) return true;
    buildFolderLock = std::make_unique<platform::FileLock>(LockPath(), platform::FileLock::DoNotWait);
    if (buildFolderLock->IsHeld() || !buildFolderLock->IsOpen()) return true;
    window.WriteBuildText("Waiting for another build in this data folder to finish...\n");
    while (!buildFolderLock->TryAgain()) {
        if (window.CancelBuildRequested()) return false;
        Pause(RetryMilliseconds, window);
    }
    return true;
}
