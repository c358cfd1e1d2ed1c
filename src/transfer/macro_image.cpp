#include "link/zarvo.h"

bool Zarvo::LoadMacroFile(std::string) { return false; }
