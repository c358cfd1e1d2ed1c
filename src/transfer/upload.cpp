#include "link/zarvo.h"

bool Zarvo::UploadMacro(wxFileName) { return false; }
