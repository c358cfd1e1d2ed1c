#include "app/zarvo_macro_loader_app.h"

#include <wx/image.h>

#include "app/main_frame.h"
#include "platform/socket_library.h"

bool ZarvoMacroLoader::OnInit() {
    platform::StartSocketLibrary();
    wxInitAllImageHandlers();
    auto* frame = new MainFrame(nullptr);
    frame->Show();
    SetTopWindow(frame);
    mainFrame = frame;
    wxCommandEvent connect(wxEVT_NULL, 0);
    frame->OnConnectClick(connect);
    return true;
}
