#pragma once
// The application object: starts the socket library, shows the main window
// and runs the Connect command once.

#include <wx/app.h>

class ZarvoMacroLoader : public wxApp {
public:
    bool OnInit() override;
};
