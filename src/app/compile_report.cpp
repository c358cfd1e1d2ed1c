#include "app/main_frame.h"

int MainFrame::CompileMacro(wxFileName) { return -1; }
