#include "app/main_frame.h"
#include "macro_build/compile_macro.h"

int MainFrame::CompileMacro(wxFileName source) { return ::CompileMacro(source); }
