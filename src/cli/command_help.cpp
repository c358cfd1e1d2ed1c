#include "cli/command_help.h"

#include <wx/version.h>

namespace {

struct CommandText {
    const char* name;
    const char* usage;
    const char* text;
};

const CommandText commands[] = {
    {"list", "zarvo list [--json]",
     "Scans the network of every local adapter and prints one row per controller\n"
     "that answers: the adapter, the controller's address, serial number and\n"
     "hardware.\n"},
    {"status", "zarvo status DEVICE [--watch [--for SECONDS]] [--json]",
     "Prints the controller's flags (enabled, autorun, running), the size and time\n"
     "of its stored macro, its 8 debug registers and 8 debug floats.\n"
     "  --watch        repeat every 100 ms until Ctrl-C\n"
     "  --for SECONDS  with --watch: stop after that long\n"},
    {"run", "zarvo run DEVICE [--json]",
     "Starts the stored macro unless it already runs; done when the controller\n"
     "reports it running.\n"},
    {"stop", "zarvo stop DEVICE [--json]",
     "Stops the macro unless it is already stopped; done when the controller\n"
     "reports it stopped.\n"},
    {"autorun", "zarvo autorun on|off DEVICE [--json]",
     "Switches the macro's autorun setting when it differs; done when the\n"
     "controller reports the asked setting.\n"},
    {"build", "zarvo build FILE.c DEVICE [--json]",
     "Asks the controller for its memory layout, builds the C macro as the\n"
     "window does, prints the build log and leaves the image FILE.hnc beside\n"
     "the source.\n"},
    {"download", "zarvo download FILE (DEVICE... | --all) [--json]",
     "Downloads the macro (a .c is built first) and verifies it. Several\n"
     "devices, or --all (every controller the scan finds), are served in\n"
     "parallel, with a summary at the end.\n"
     "  --all          every controller that answers a scan\n"},
    {"verify", "zarvo verify FILE (DEVICE... | --all) [--json]",
     "Compares the controller's stored macro with the image of FILE (a .c is\n"
     "built first). Several devices are served in parallel.\n"
     "  --all          every controller that answers a scan\n"},
    {"upload", "zarvo upload FILE DEVICE [--force] [--json]",
     "Reads the stored macro back into FILE, as the window's Upload does; when\n"
     "the macro carries its C source, the source goes to the .c file beside FILE\n"
     "and FILE is left empty. Never replaces an existing file without --force.\n"
     "  --force        replace existing files\n"},
    {"monitor", "zarvo monitor DEVICE [--values] [--for SECONDS] [--json]",
     "Prints the controller's text messages as lines until Ctrl-C.\n"
     "  --values       also the registers and floats whenever they change\n"
     "  --for SECONDS  stop after that long\n"},
};

const char* const commonOptions =
    "DEVICE is an IPv4 address, or a serial number as `zarvo list` shows it\n"
    "(found by a scan).\n"
    "\n"
    "Options of every command:\n"
    "  --json             one JSON object per result on standard output\n"
    "  --adapter ADDRESS  the local address to talk through (default: the adapter\n"
    "                     whose subnet holds the device, or the scan's)\n"
    "  --data-dir FOLDER  the data folder (and its build folder) instead of the\n"
    "                     user's; ZARVO_DATA_DIR names it too\n"
    "  --help             this text\n";

const char* const exitCodes =
    "Exit codes:\n"
    "  0 done\n"
    "  1 usage error\n"
    "  2 no controller, or no response\n"
    "  3 refused by the controller\n"
    "  4 verification mismatch\n"
    "  5 build failed\n"
    "  6 file error\n";

}  // namespace

std::string VersionText() {
    return "zarvo " ZARVO_VERSION " (wxWidgets " + std::to_string(wxMAJOR_VERSION) + "." +
           std::to_string(wxMINOR_VERSION) + "." + std::to_string(wxRELEASE_NUMBER) + ")\n";
}

std::string GeneralHelp() {
    std::string text =
        "Usage: zarvo COMMAND [OPTIONS] [OPERANDS]\n"
        "The Zarvo Macro Loader on the command line.\n"
        "\n"
        "Commands:\n";
    for (const CommandText& command : commands) text += "  " + std::string(command.usage) + "\n";
    return text + "\n" + commonOptions + "  --version          the program's version\n\n" + exitCodes +
           "\nRun 'zarvo COMMAND --help' for one command.\n";
}

std::string CommandHelp(const std::string& name) {
    for (const CommandText& command : commands)
        if (name == command.name)
            return "Usage: " + std::string(command.usage) + "\n" + command.text + "\n" + commonOptions + "\n" +
                   exitCodes;
    return {};
}
