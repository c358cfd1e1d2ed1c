#include "app/build_progress_dialog.h"
#include "app/main_frame.h"
#include "controller/controller_build.h"

int MainFrame::CompileMacro(wxFileName source) {
    // Offers the Cancel while the build runs.
    BuildProgressDialog progress(this, source.GetFullName());
    buildProgress_ = &progress;
    const int result = ::CompileMacro(source);
    buildProgress_ = nullptr;
    return result;
}
