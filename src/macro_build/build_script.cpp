#include "macro_build/build_script.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include "macro_build/build_file_io.h"
#include "macro_build/build_folder.h"
#include "seam/window_seam.h"

bool ComposeBuildScript(const wxFileName& source, BuildScriptValues& values) {
    wxString problem;
    if (ComposeBuildScriptValues(source, BuildFolder(), wxGetCwd(), values, problem)) return true;
    Window().WriteBuildText(problem);
    return false;
}

bool WriteBuildScript(const BuildScriptValues& values) {
    appDataPath = BuildFolder();
    // On a fresh machine the user data folder itself may be missing too.
    if (!wxDirExists(appDataPath)) wxFileName::Mkdir(appDataPath, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    return WriteBuildFile(appDataPath + wxFILE_SEP_PATH + "build.bat", BuildScriptText(values));
}
