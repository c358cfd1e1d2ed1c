#include "macro_build/build_script.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/utils.h>

#include "macro_build/batch_build.h"
#include "macro_build/build_file_io.h"
#include "macro_build/build_folder.h"
#include "seam/window_seam.h"

bool ComposeBuildScript(WindowSeam& window, const wxFileName& source, const wxString& includeFolder, BuildScriptValues& values) {
    const wxString problem = BuildScriptRefusal(source, includeFolder, values);
    if (problem.empty()) return true;
    window.WriteBuildText(wxString::Format("ERROR: Cannot build \"%s\": %s\n", source.GetFullPath(), problem));
    return false;
}

wxString BuildScriptRefusal(const wxFileName& source, const wxString& includeFolder, BuildScriptValues& values) {
    wxString problem;
    return ComposeBuildScriptValues(source, BuildFolder(), includeFolder, wxGetCwd(), values, problem) ? wxString()
                                                                                                       : problem;
}

void MakeBuildFolder() {
    appDataPath = BuildFolder();
    // On a fresh machine the user data folder itself may be missing too.
    if (!wxDirExists(appDataPath)) wxFileName::Mkdir(appDataPath, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    // The script deletes "obj" before it makes it anew; were it missing, the
    // interpreter would say "The system cannot find the file specified." in
    // the log of every first build. One that cannot be made fails in the
    // script's own mkdir.
    const wxString objects = appDataPath + wxFILE_SEP_PATH + "obj";
    if (wxDirExists(appDataPath) && !wxDirExists(objects)) {
        wxLogNull quiet;
        wxFileName::Mkdir(objects);
    }
}

Outcome WriteBuildScript(WindowSeam& window, const BuildScriptValues& values) {
    const wxString path = appDataPath + wxFILE_SEP_PATH + "build.bat";
    const platform::FileWriteOutcome written = WriteBuildFile(path, BuildScriptText(values));
    if (written.Done()) return {};
    if (written.error == platform::FileWriteError::Write)
        return window.ShowEnding(BuildFileError(path, written), "", wxOK | wxICON_ERROR, true);
    return UnpreparedBuild();
}
