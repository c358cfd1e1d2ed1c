// Entry point: the loader's own options, the toolkit's release settings
// (OpenGL left out), then the application object.
#include <wx/app.h>
#include <wx/log.h>

#include "app/loader_options.h"
#include "app/toolkit_opengl.h"
#include "app/zarvo_macro_loader_app.h"
#include "macro_build/user_data_folder.h"
#include "platform/environment.h"
#include "platform/executable_path.h"
#include "platform/heap.h"
#include "platform/path_text.h"
#include "platform/program_text.h"

wxIMPLEMENT_APP_NO_MAIN(ZarvoMacroLoader);

int main(int argc, char** argv) {
    const LoaderOptions options = ParseLoaderOptions(platform::CommandLineArguments(argc, argv));
    switch (options.action) {
        case LoaderOptions::Action::ShowHelp:
            platform::ShowProgramText(LoaderHelpText(), "Zarvo Macro Loader", false);
            return 0;
        case LoaderOptions::Action::ShowVersion:
            platform::ShowProgramText(LoaderVersionText(), "Zarvo Macro Loader", false);
            return 0;
        case LoaderOptions::Action::Refuse:
            platform::ShowProgramText("ZarvoMacroLoader: " + options.error + "\n\n" + LoaderHelpText(),
                                      "Zarvo Macro Loader", true);
            return 2;
        case LoaderOptions::Action::Run:
            break;
    }
    // The option travels as the variable, so the main window finds the folder
    // the same way whichever of the two the user gave.
    if (options.dataFolder && !platform::SetEnvironmentValue(DataFolderVariable, *options.dataFolder)) {
        platform::ShowProgramText("ZarvoMacroLoader: cannot use the data folder " + *options.dataFolder + "\n",
                                  "Zarvo Macro Loader", true);
        return 1;
    }
    // A named folder that cannot be used is refused, never replaced by another.
    platform::UseUtf8FileNames();
    if (const std::optional<DataFolderChoice> named = NamedDataFolder(); named && !named->problem.empty()) {
        platform::ShowProgramText("ZarvoMacroLoader: " + named->problem + "\n", "Zarvo Macro Loader", true);
        return 1;
    }

    platform::UseOneHeapForAllThreads();
    wxDisableAsserts();
    wxLog::SetLogLevel(wxLOG_Info);
    StartToolkitWithoutOpenGL();
    int toolkitArgc = 1;
    return wxEntry(toolkitArgc, argv);
}
