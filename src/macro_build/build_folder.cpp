#include "macro_build/build_folder.h"

#include <wx/filefn.h>

wxString userDataDir;
wxString appDataPath;

wxString BuildFolder() { return userDataDir + wxFILE_SEP_PATH + "Zarvo"; }
