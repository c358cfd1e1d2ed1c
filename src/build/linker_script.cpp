#include "link/zarvo.h"

bool Zarvo::WriteLinkerScript(wxString, wxString, wxString, wxString) { return false; }
