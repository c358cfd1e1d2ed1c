// Entry point: the loader's own options, the toolkit's release settings, then
// the application object.
#include <wx/app.h>
#include <wx/log.h>

#include <cstdio>

#include "app/loader_options.h"
#include "app/zarvo_macro_loader_app.h"
#include "macro_build/user_data_folder.h"
#include "platform/environment.h"
#include "platform/executable_path.h"

wxIMPLEMENT_APP_NO_MAIN(ZarvoMacroLoader);

int main(int argc, char** argv) {
    const LoaderOptions options = ParseLoaderOptions(platform::CommandLineArguments(argc, argv));
    switch (options.action) {
        case LoaderOptions::Action::ShowHelp:
            std::fputs(LoaderHelpText().c_str(), stdout);
            return 0;
        case LoaderOptions::Action::ShowVersion:
            std::fputs(LoaderVersionText().c_str(), stdout);
            return 0;
        case LoaderOptions::Action::Refuse:
            std::fprintf(stderr, "ZarvoMacroLoader: %s\n\n%s", options.error.c_str(), LoaderHelpText().c_str());
            return 2;
        case LoaderOptions::Action::Run:
            break;
    }
    // The option travels as the variable, so the main window finds the folder
    // the same way whichever of the two the user gave.
    if (options.dataFolder && !platform::SetEnvironmentValue(DataFolderVariable, *options.dataFolder)) {
        std::fprintf(stderr, "ZarvoMacroLoader: cannot use the data folder %s\n", options.dataFolder->c_str());
        return 1;
    }

    wxDisableAsserts();
    wxLog::SetLogLevel(wxLOG_Info);
    int toolkitArgc = 1;
    return wxEntry(toolkitArgc, argv);
}
