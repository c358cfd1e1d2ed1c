#include "build/build_folder.h"

wxString userDataDir;
wxString appDataPath;
