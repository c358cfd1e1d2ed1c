#include "controller/controller_build.h"

#include <wx/defs.h>

#include "controller/zarvo.h"
#include "macro_build/build_and_report.h"
#include "macro_build/build_folder.h"
#include "seam/window_seam.h"

BuildPreparation BuildFilesFor(const wxFileName& source) {
    return [source](std::string& buildLog) {
        if (!currentController) {
            Window().ShowMessage({OutcomeKind::NoResponse, "No Controller Selected"}, "Message", wxOK | wxCENTRE, false);
            return false;
        }
        if (currentController->BuildMacro(source)) return true;
        buildLog += "ERROR: Could not generate batch build";
        return false;
    };
}

int CompileMacro(wxFileName source) { return BuildAndReport(source, BuildFilesFor(source)); }

wxString BuildImageOf(const wxFileName& source) {
    const int exitCode = Window().CompileMacro(source);
    if (exitCode != 0) {
        // A cancelled build has said so in its verdict and has no exit code.
        if (exitCode != BuildCancelled)
            Window().WriteBuildText(wxString::Format("\nExited with error code %d", exitCode));
        return {};
    }
    const wxString separator = wxFILE_SEP_PATH;
    return userDataDir + separator + "Zarvo" + separator + "obj" + separator + source.GetName() + ".hnc";
}
