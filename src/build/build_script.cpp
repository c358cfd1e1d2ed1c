#include "link/zarvo.h"

bool Zarvo::BuildMacro(wxFileName) { return false; }
