#include "app/main_frame.h"
#include "controller/controller_build.h"

int MainFrame::CompileMacro(wxFileName source) { return ::CompileMacro(Seam(), source); }
