// Entry point: the toolkit's release settings, then the application object.
#include <wx/app.h>
#include <wx/log.h>

#include "app/zarvo_macro_loader_app.h"

wxIMPLEMENT_APP_NO_MAIN(ZarvoMacroLoader);

int main(int argc, char** argv) {
    wxDisableAsserts();
    wxLog::SetLogLevel(wxLOG_Info);
    return wxEntry(argc, argv);
}
