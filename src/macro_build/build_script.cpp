#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include "macro_build/build_file_io.h"
#include "macro_build/build_folder.h"
#include "macro_build/build_script_values.h"
#include "macro_build/mem_specs.h"
#include "platform/ipv4_text.h"
#include "link/zarvo.h"
#include "seam/window_seam.h"

bool Zarvo::BuildMacro(wxFileName source) {
    // A name the script cannot carry would change what it runs: nothing is
    // asked of the controller and nothing is written.
    BuildScriptValues values;
    wxString problem;
    if (!ComposeBuildScriptValues(source, BuildFolder(), wxGetCwd(), values, problem)) {
        Window().WriteBuildText(problem);
        return false;
    }

    const MemSpecsReply reply = RequestMemSpecs(deviceSocket.get(), platform::FormatIpv4(ipAddress));
    WriteLinkerScript(HexText(reply.programOrigin), HexText(reply.programLength), HexText(reply.dataOrigin),
                      HexText(reply.dataLength));

    appDataPath = BuildFolder();
    // On a fresh machine the user data folder itself may be missing too.
    if (!wxDirExists(appDataPath)) wxFileName::Mkdir(appDataPath, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    return WriteBuildFile(appDataPath + wxFILE_SEP_PATH + "build.bat", BuildScriptText(values));
}
