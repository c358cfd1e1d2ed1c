#include "macro_build/user_data_folder.h"

#include <wx/filename.h>
#include <wx/stdpaths.h>
#include <wx/utils.h>

wxString ChosenUserDataDir() {
    wxString named;
    if (!wxGetEnv(DataFolderVariable, &named) || named.empty()) return wxStandardPaths::Get().GetUserDataDir();
    wxFileName folder = wxFileName::DirName(named);
    folder.MakeAbsolute();
    return folder.GetPath();
}
