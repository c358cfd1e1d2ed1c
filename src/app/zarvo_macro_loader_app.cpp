#include "app/zarvo_macro_loader_app.h"

#include <wx/event.h>

#include "app/end_signals_close.h"
#include "app/image_handlers.h"
#include "app/main_frame.h"
#include "app/toolkit_opengl.h"
#include "platform/path_text.h"
#include "platform/socket_library.h"

bool ZarvoMacroLoader::OnInit() {
    GiveBackToolkitEnvironment();
    platform::StartSocketLibrary();
    platform::UseUtf8FileNames();
    AddImageHandlers();
    // Idle and update-UI events go only to the windows that ask for them (the
    // Build page lays itself out in its idle time); sent to every window after
    // every status tick, they were most of what the idle window cost.
    wxIdleEvent::SetMode(wxIDLE_PROCESS_SPECIFIED);
    wxUpdateUIEvent::SetMode(wxUPDATE_UI_PROCESS_SPECIFIED);
    auto* frame = new MainFrame(nullptr);
    frame->Show();
    SetTopWindow(frame);
    mainFrame = frame;
    CloseMainFrameOnEndSignals();
    wxCommandEvent connect(wxEVT_NULL, 0);
    frame->OnConnectClick(connect);
    return true;
}
