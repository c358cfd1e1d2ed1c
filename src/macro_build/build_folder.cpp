#include "macro_build/build_folder.h"

#include <wx/filefn.h>

wxString userDataDir;
wxString appDataPath;

wxString BuildFolder() { return userDataDir + wxFILE_SEP_PATH + "Zarvo"; }

wxString BuiltImagePath(const wxFileName& source) {
    return BuildFolder() + wxFILE_SEP_PATH + "obj" + wxFILE_SEP_PATH + source.GetName() + ".hnc";
}
