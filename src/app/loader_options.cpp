#include "app/loader_options.h"

namespace {

const std::string DataDirOption = "--data-dir";

#ifdef _WIN32
const char* const DefaultDataFolder = "%APPDATA%\\ZarvoMacroLoader";
#else
const char* const DefaultDataFolder = "~/.ZarvoMacroLoader";
#endif

LoaderOptions Refused(std::string error) {
    LoaderOptions options;
    options.action = LoaderOptions::Action::Refuse;
    options.error = std::move(error);
    return options;
}

}  // namespace

LoaderOptions ParseLoaderOptions(const std::vector<std::string>& arguments) {
    LoaderOptions options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--help" || argument == "-h") {
            options.action = LoaderOptions::Action::ShowHelp;
            return options;
        }
        if (argument == "--version") {
            options.action = LoaderOptions::Action::ShowVersion;
            return options;
        }
        std::string folder;
        if (argument == DataDirOption) {
            if (i + 1 == arguments.size()) return Refused(DataDirOption + " needs a folder");
            folder = arguments[++i];
        } else if (argument.rfind(DataDirOption + "=", 0) == 0) {
            folder = argument.substr(DataDirOption.size() + 1);
        } else {
            return Refused(argument.rfind('-', 0) == 0 ? "unknown option: " + argument
                                                         : "unexpected argument: " + argument);
        }
        if (folder.empty()) return Refused(DataDirOption + " needs a folder");
        options.dataFolder = folder;
    }
    return options;
}

std::string LoaderHelpText() {
    return std::string("Usage: ZarvoMacroLoader [--data-dir FOLDER]\n"
                       "Finds the Zarvo controllers on the local networks, builds C macros for them,\n"
                       "downloads, verifies and uploads macros, and starts, stops and monitors them.\n"
                       "\n"
                       "  --data-dir FOLDER  keep the build folder (FOLDER/Zarvo) with the PIC32\n"
                       "                     toolchain in FOLDER instead of ") +
           DefaultDataFolder +
           "\n"
           "  -h, --help         show this text and exit\n"
           "  --version          show the version and exit\n"
           "\n"
           "Environment:\n"
           "  ZARVO_DATA_DIR     the data folder when --data-dir is not given\n"
           "\n"
           "C macros take their headers from the folder \"pic32\" in the folder the\n"
           "program is started from, and from \"pic32\" beside the macro.\n";
}

std::string LoaderVersionText() { return "ZarvoMacroLoader " ZARVO_VERSION "\n"; }
