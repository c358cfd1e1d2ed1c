#include "seam/window_seam.h"

#include <wx/defs.h>

int SilentWindow::ShowMessage(const Outcome&, const wxString&, long, bool) { return wxOK; }

const char* PassName(ProgressPass pass) {
    switch (pass) {
        case ProgressPass::Download:
            return "download";
        case ProgressPass::Verify:
            return "verify";
        case ProgressPass::Upload:
            return "upload";
    }
    return "";
}
