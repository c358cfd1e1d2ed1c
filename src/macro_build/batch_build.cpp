#include "macro_build/batch_build.h"

#include <wx/defs.h>
#include <wx/filefn.h>

#include "macro_build/build_file_io.h"
#include "macro_build/build_folder.h"
#include "link/zarvo.h"
#include "platform/process.h"
#include "seam/window_seam.h"
#include "transfer/path_text.h"

int RunBatchBuild(std::string& buildLog, wxFileName source) {
    if (!currentController) {
        Window().ShowMessage("No Controller Selected", "Message", wxOK | wxCENTRE, false);
        return -1;
    }
    if (!currentController->BuildMacro(source)) {
        buildLog += "ERROR: Could not generate batch build";
        return -1;
    }

    const wxString logPath = appDataPath + wxFILE_SEP_PATH + "build.log";
    // The interpreter reads the script's own spelling: backslashes, quoted paths.
    const wxString commandLine =
        "/c\"\"" + appDataPath + "\\build.bat\" 2> \"" + appDataPath + "\\build.log\"\"";
    // An old log must never pass for this build's.
    if (wxFileExists(logPath)) wxRemoveFile(logPath);

    const platform::ProcessOutcome outcome =
        platform::RunCommandInterpreter(NarrowPath(commandLine));
    const int result = static_cast<int>(outcome.code);
    if (!outcome.started) buildLog += "\nERROR: Could not execute batch build";
    if (!AppendFileStart(logPath, MaxBuildLogBytes, buildLog)) buildLog += "\nBuild Log could not be found";
    return result;
}
