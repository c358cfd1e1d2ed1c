#include "link/zarvo.h"

bool Zarvo::VerifyMacro() { return false; }
void Zarvo::DownloadMacro(std::string) {}
