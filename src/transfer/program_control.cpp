#include "link/zarvo.h"

void Zarvo::PollStatus() {}
void Zarvo::ToggleRun() {}
void Zarvo::ToggleAutorun() {}
