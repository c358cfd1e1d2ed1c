#pragma once
// The application object: starts the socket library, shows the main window
// and runs the Connect command once.

#include "app/idle_walks.h"

class ZarvoMacroLoader : public IdleWalkingApp {
public:
    bool OnInit() override;
};
