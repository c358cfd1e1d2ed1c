#include "cli/command_table.h"

#include <algorithm>

namespace {

const OptionSpec AttemptsOption = {"--attempts", "N", "how often a download may start (default 3; 1: never again)"};
const OptionSpec IncludeOption = {"--include", "DIR",
                                  "the folder of the macro's headers (default: pic32 in the current folder); "
                                  "pic32 beside the macro is searched too"};
// A scan finds the controllers on every adapter: one named as well would be passed over.
const OptionSpec AllOption = {"--all", nullptr, "every controller that answers a scan", false, nullptr, "--adapter"};
const OptionSpec ExpectOption = {"--expect", "N",
                                 "with --all: how many controllers should answer; fewer fail as not found", false,
                                 "--all"};
// Choosing among the controllers a scan found.
const OptionSpec SubnetOption = {"--subnet", "CIDR", "with --all: only the controllers of this network (as 10.1.2.0/24)",
                                 false, "--all"};
const OptionSpec HardwareOption = {"--hardware", "HHHH", "with --all: only the controllers of this hardware id", false,
                                   "--all"};
const OptionSpec ExcludeOption = {"--exclude", "DEVICE[,...]",
                                  "with --all: not these controllers (addresses or serial numbers)", false, "--all"};
// A roster names the controllers that should be there: --all would serve others too.
const OptionSpec DevicesFromOption = {"--devices-from", "FILE",
                                      "the DEVICEs, one address or serial number a line (# starts a comment); "
                                      "one that does not answer the scan fails as not found",
                                      false, nullptr, "--all"};

// A record kept of each operation on a controller, for the people who must know afterwards what each one holds.
const OptionSpec ReportOption = {"--report", "FILE",
                                 "append one JSON line per controller and operation to FILE (made when missing): "
                                 "the time, the controller, the image's SHA-256, the stored macro before and after, "
                                 "how it ended"};

// Staging the controllers of a fleet.
const OptionSpec JobsOption = {"--jobs", "N", "at most N controllers in work at once (default: all of them)",
                               false, nullptr, nullptr, true};
const OptionSpec CanaryOption = {"--canary", "K",
                                 "the first K controllers (in address order) alone first; the rest only once all "
                                 "K succeeded",
                                 false, nullptr, nullptr, true};
const OptionSpec MaxFailuresOption = {"--max-failures", "N",
                                      "once N controllers have failed, start no more; the rest are reported "
                                      "\"not started\"",
                                      false, nullptr, nullptr, true};

// How a command for many controllers names them, in its usage.
const std::string ChosenDevices =
    "(DEVICE... | --devices-from FILE | --all [--expect N] [--subnet CIDR] [--hardware HHHH] "
    "[--exclude DEVICE[,...]])";

// The command's own options after the options that choose its controllers.
std::vector<OptionSpec> ChoosingAnd(const std::vector<OptionSpec>& own) {
    std::vector<OptionSpec> options = {AllOption,      ExpectOption,  SubnetOption,
                                       HardwareOption, ExcludeOption, DevicesFromOption};
    options.insert(options.end(), own.begin(), own.end());
    return options;
}

const char* const ManyDevicesText =
    "Several devices, or --all (every controller the scan finds), are served\n"
    "at once, with a summary at the end.\n";

}  // namespace

const std::vector<CommandSpec>& Commands() {
    static const std::vector<CommandSpec> commands = {
        {"list", "zarvo list [--json]", "every controller a scan finds",
         "Scans the network of every local adapter and prints one row per controller\n"
         "that answers: the adapter, the controller's address, serial number and\n"
         "hardware.\n",
         OperandKind::None, {}, CommonOptionsTaken::AllButAdapter},
        {"status", "zarvo status " + ChosenDevices + " [--checksum] [--watch [--for SECONDS]] [--report FILE] [--json]",
         "flags, stored macro, registers and floats",
         std::string("Prints the controller's serial number and hardware, its flags (enabled,\n"
                     "autorun, running), the size and time of its stored macro, its 8 debug\n"
                     "registers and 8 debug floats. For several devices or --all: the\n"
                     "inventory, one row per controller in address order (JSON Lines with\n"
                     "--json), then a summary.\n"),
         OperandKind::Device,
         ChoosingAnd({{"--checksum", nullptr,
                       "read each stored macro back and add the SHA-256 of the file that was downloaded, "
                       "and whether a C source comes with it",
                       false, nullptr, "--watch"},
                      {"--watch", nullptr, "with one DEVICE: repeat every 100 ms until Ctrl-C (redrawn in place on a terminal)",
                       false, nullptr, "--all"},
                      {"--for", "SECONDS", "with --watch: stop after that long", false, "--watch"},
                      ReportOption})},
        {"run", "zarvo run " + ChosenDevices + " [--report FILE] [--json]", "start the stored macro",
         std::string("Starts the stored macro unless it already runs; done when the controller\n"
                     "reports it running. ") + ManyDevicesText,
         OperandKind::Device, ChoosingAnd({ReportOption})},
        {"stop", "zarvo stop " + ChosenDevices + " [--report FILE] [--json]", "stop the macro",
         std::string("Stops the macro unless it is already stopped; done when the controller\n"
                     "reports it stopped. ") + ManyDevicesText,
         OperandKind::Device, ChoosingAnd({ReportOption})},
        {"autorun", "zarvo autorun on|off " + ChosenDevices + " [--report FILE] [--json]", "switch the macro's autorun setting",
         std::string("Switches the macro's autorun setting when it differs; done when the\n"
                     "controller reports the asked setting. ") + ManyDevicesText,
         OperandKind::Setting, ChoosingAnd({ReportOption})},
        {"build", "zarvo build FILE.c [DEVICE | --like SERIAL] [--include DIR] [--force] [--json]",
         "build a C macro for a controller",
         "Asks the controller for its memory layout, builds the C macro as the\n"
         "window does, prints the build log and leaves the image FILE.hnc beside\n"
         "the source; an image already there is replaced only with --force. Every\n"
         "controller's layout is kept in the data folder: without a DEVICE the\n"
         "build takes the layout of the controller met last, or of --like SERIAL,\n"
         "and needs no controller at all.\n",
         OperandKind::File,
         {{"--like", "SERIAL", "the kept layout of the controller with that serial number"},
          IncludeOption,
          {"--force", nullptr, "replace an image FILE.hnc already there"}}},
        {"setup", "zarvo setup [--force] [--json]", "install the PIC32 toolchain kit into the data folder",
         "Installs the stand-in PIC32 toolchain kit that comes with the program (in\n"
         "../share/zarvo-macro-loader/pic32-toolchain beside its folder) into the\n"
         "data folder's build folder, as the first build there does by itself when\n"
         "the folder holds no toolchain. A toolchain already there stays unless --force.\n",
         OperandKind::None, {{"--force", nullptr, "replace a toolchain already there with the kit"}},
         CommonOptionsTaken::AllButAdapter},
        {"download",
         "zarvo download FILE (DEVICE... | --devices-from FILE | --all [--expect N] [--subnet CIDR] [--hardware HHHH] "
         "[--exclude DEVICE[,...]]) [--jobs N] [--canary K] [--max-failures N] [--run] [--attempts N] "
         "[--include DIR] [--report FILE] [--json]",
         "download and verify a macro",
         "Downloads the macro (a .c is built first, once for every controller\n"
         "that reports the same memory layout) and verifies it. Several devices,\n"
         "or --all (every controller the scan finds), are served in parallel, with\n"
         "a summary at the end; --jobs, --canary and --max-failures stage them.\n"
         "Ctrl-C starts no more controllers; those in work finish. When an\n"
         "acknowledgement does not come, the download starts again from its beginning.\n",
         OperandKind::File,
         {AllOption,
          ExpectOption,
          SubnetOption,
          HardwareOption,
          ExcludeOption,
          DevicesFromOption,
          JobsOption,
          CanaryOption,
          MaxFailuresOption,
          {"--run", nullptr, "start the macro once it is verified"},
          AttemptsOption,
          IncludeOption,
          ReportOption}},
        {"verify", "zarvo verify FILE (DEVICE... | --devices-from FILE | --all [--expect N] [--subnet CIDR] [--hardware HHHH] "
         "[--exclude DEVICE[,...]]) [--jobs N] [--canary K] [--max-failures N] [--include DIR] [--report FILE] [--json]",
         "compare a controller's macro with a file",
         "Compares the controller's stored macro with the image of FILE (a .c is\n"
         "built first). Several devices are served in parallel, staged as download's.\n",
         OperandKind::File,
         {AllOption, ExpectOption, SubnetOption, HardwareOption, ExcludeOption, DevicesFromOption, JobsOption,
          CanaryOption, MaxFailuresOption, IncludeOption, ReportOption}},
        {"upload", "zarvo upload FILE DEVICE [--force] [--report FILE] [--json]", "read the stored macro back into a file",
         "Reads the stored macro back into FILE, as the window's Upload does: FILE\n"
         "receives the image as it was downloaded, and a C source the macro carries\n"
         "goes to the .c file beside it. Never replaces an existing file without --force.\n",
         OperandKind::File, {{"--force", nullptr, "replace existing files"}, ReportOption}},
        {"monitor", "zarvo monitor " + ChosenDevices + " [--values [--csv]] [--time] [--for SECONDS] [--json]",
         "the macro's text messages and values",
         "Prints the controller's text messages as lines until Ctrl-C; on a terminal\n"
         "each line starts with the time. With several devices or --all each line\n"
         "starts with the controller's address (each object carries it as device).\n",
         OperandKind::Device,
         ChoosingAnd({{"--values", nullptr, "also the registers and floats whenever they change"},
                      {"--csv", nullptr,
                       "with --values and one DEVICE: the values as CSV with a time column, as the window's "
                       "Plot page saves them",
                       false, "--values", "--json"},
                      {"--time", nullptr, "start every line with the time, also when the output is no terminal; "
                                          "with --json: each object's time field"},
                      {"--for", "SECONDS", "stop after that long"}})},
        {"watch",
         "zarvo watch FILE (DEVICE... | --all) [--jobs N] [--canary K] [--max-failures N] [--run] [--time] "
         "[--for SECONDS] [--attempts N] [--include DIR] [--report FILE] [--json]",
         "download a macro on every save",
         "Waits for FILE to be saved; then builds it (a .c, once for every memory\n"
         "layout the controllers report), downloads it with verification to every\n"
         "device in parallel, with --run starts it, and shows the controllers'\n"
         "messages until the next save. A failed build shows its log and sends\n"
         "nothing. Ends on Ctrl-C.\n",
         OperandKind::File,
         {AllOption,
          JobsOption,
          CanaryOption,
          MaxFailuresOption,
          {"--run", nullptr, "start the macro after each download"},
          {"--time", nullptr, "start every monitor line with the time, also when the output is no terminal"},
          {"--for", "SECONDS", "stop after that long"},
          AttemptsOption,
          IncludeOption,
          ReportOption}},
        {"test",
         "zarvo test FILE [DEVICE | --like SERIAL] [--expect-text TEXT]... [--fail-text TEXT]... "
         "[--expect-register N=V]... [--expect-float N=V]... [--timeout SECONDS] [--include DIR] [--json]",
         "run a macro on a simulated controller and check what it does",
         "Starts a simulated controller (zarvo-sim) of its own on loopback, builds\n"
         "the macro for its memory windows (those DEVICE reports or those kept of\n"
         "--like SERIAL instead, which the simulator then takes), downloads it with\n"
         "verification, runs it and watches it: no hardware and no network needed.\n"
         "It ends when every expected text has come, when a fail text comes, when\n"
         "the macro stops, or after --timeout; then the registers and floats are\n"
         "checked. A fault of the macro fails the test whatever was expected.\n"
         "Exit code 0 when every expectation is met, 7 when one is not, 8 when\n"
         "the expected texts had not all come in time. The simulator ends with the\n"
         "command, however the command ends.\n",
         OperandKind::File,
         {{"--expect-text", "TEXT", "a text the macro sends, after the one before", true},
          {"--fail-text", "TEXT", "a text the macro must never send", true},
          {"--expect-register", "N=V", "debug register N (0-7) at the end is V; N=V+-E (or with a plus-minus sign): within E of it", true},
          {"--expect-float", "N=V", "debug float N (0-7) at the end is V as single precision; N=V+-E (or with a plus-minus sign): within E of it", true},
          {"--timeout", "SECONDS", "how long the macro may run (default 30)"},
          {"--like", "SERIAL", "build for the kept layout of the controller with that serial number"},
          IncludeOption}},
        {"completion", "zarvo completion bash|zsh|fish", "the shell completion script",
         "Prints the completion script for the shell, made from this help.\n", OperandKind::Shell, {},
         CommonOptionsTaken::JsonAndHelp},
    };
    return commands;
}

const std::vector<OptionSpec>& CommonOptions() {
    static const std::vector<OptionSpec> options = {
        {"--json", nullptr, "each result as one JSON object on its own line of standard output (JSON Lines)"},
        {"--quiet", nullptr, "results and errors only: no notes, warnings or progress", false, nullptr, "--verbose"},
        {"--verbose", nullptr, "also the build's commands and each request's round trip"},
        {"--raw", nullptr, "text from outside (the controller's messages, the compiler's output, file names) as it came, control characters and all; without it they are shown as escapes"},
        {"--adapter", "ADDRESS", "the local address to talk through (default: the adapter whose subnet holds the device, or the scan's)"},
        {"--data-dir", "FOLDER", "the data folder (and its build folder) instead of the user's; ZARVO_DATA_DIR names it too"},
        {"--help", nullptr, "this text"},
    };
    return options;
}

const std::vector<OptionSpec>& ProgramOptions() {
    static const std::vector<OptionSpec> options = {{"--version", nullptr, "the program's version"}};
    return options;
}

const CommandSpec* FindCommandSpec(const std::string& name) {
    for (const CommandSpec& command : Commands())
        if (name == command.name) return &command;
    return nullptr;
}

const OptionSpec* FindOption(const std::string& name) {
    for (const auto* options : {&CommonOptions(), &ProgramOptions()})
        for (const OptionSpec& option : *options)
            if (name == option.name) return &option;
    for (const CommandSpec& command : Commands())
        for (const OptionSpec& option : command.options)
            if (name == option.name) return &option;
    return nullptr;
}

std::vector<OptionSpec> OptionsOf(const CommandSpec& command) {
    std::vector<OptionSpec> options = command.options;
    for (const OptionSpec& option : CommonOptions()) {
        const std::string name = option.name;
        if ((command.common == CommonOptionsTaken::JsonAndHelp && name != "--help" && name != "--json") ||
            (command.common == CommonOptionsTaken::AllButAdapter && name == "--adapter"))
            continue;
        options.push_back(option);
    }
    return options;
}

namespace {

const OptionSpec* OptionNamed(const std::vector<OptionSpec>& options, const std::string& name) {
    const auto found = std::find_if(options.begin(), options.end(), [&](const OptionSpec& each) { return name == each.name; });
    return found == options.end() ? nullptr : &*found;
}

// "download, verify and watch".
std::string Listed(const std::vector<std::string>& names) {
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i)
        text += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
    return text;
}

// ": it is an option of download, verify and watch", for a hint; an option
// of most commands is told by those that do not take it.
std::string WhoTakes(const std::string& name) {
    if (OptionNamed(ProgramOptions(), name)) return ": it is an option of zarvo itself";
    std::vector<std::string> takers;
    std::vector<std::string> others;
    for (const CommandSpec& command : Commands())
        (OptionNamed(OptionsOf(command), name) ? takers : others).push_back(command.name);
    if (takers.empty()) return {};
    if (takers.size() > others.size()) return ": it is an option of every command but " + Listed(others);
    return ": it is an option of " + Listed(takers);
}

}  // namespace

std::string OptionMisfit(const CommandSpec& command, const std::vector<std::string>& given, bool oneDevice) {
    const std::vector<OptionSpec> options = OptionsOf(command);
    const auto isGiven = [&given](const char* name) { return std::find(given.begin(), given.end(), name) != given.end(); };
    for (const std::string& name : given) {
        const OptionSpec* option = OptionNamed(options, name);
        if (!option) return name + " does not apply to " + command.name + WhoTakes(name);
        // A second value would silently replace the first.
        if (option->value && !option->repeatable && std::count(given.begin(), given.end(), name) > 1)
            return name + " is given more than once; " + command.name + " takes one " + option->value;
        if (option->needs && !isGiven(option->needs))
            return name + " applies to " + command.name + " only together with " + option->needs;
        if (option->excludes && isGiven(option->excludes))
            return name + " and " + option->excludes + " do not go together";
        if (option->stagesMany && oneDevice)
            return name + " applies to " + command.name + " only for several controllers: one DEVICE has nothing to stage";
    }
    return {};
}
