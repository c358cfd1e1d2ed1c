#include "cli/command_help.h"

#include <wx/version.h>

#include "cli/command_table.h"

namespace {

constexpr std::size_t HelpColumn = 21;
constexpr std::size_t LineWidth = 79;

// "  --for SECONDS      stop after that long", the help wrapped under its column.
std::string OptionLines(const OptionSpec& option) {
    std::string line = "  " + std::string(option.name) + (option.value ? " " + std::string(option.value) : "");
    line += line.size() + 1 < HelpColumn ? std::string(HelpColumn - line.size(), ' ') : "\n" + std::string(HelpColumn, ' ');
    std::string text;
    std::size_t column = HelpColumn;
    const std::string help = std::string(option.help) + (option.repeatable ? " (repeatable)" : "");
    for (std::size_t start = 0; start < help.size();) {
        std::size_t end = help.find(' ', start);
        if (end == std::string::npos) end = help.size();
        const std::string word = help.substr(start, end - start);
        if (column > HelpColumn && column + 1 + word.size() > LineWidth) {
            text += "\n" + std::string(HelpColumn, ' ');
            column = HelpColumn;
        } else if (column > HelpColumn) {
            text += ' ';
            ++column;
        }
        text += word;
        column += word.size();
        start = end + 1;
    }
    return line + text + "\n";
}

std::string OptionBlock(const std::vector<OptionSpec>& options) {
    std::string text;
    for (const OptionSpec& option : options) text += OptionLines(option);
    return text;
}

const char* const deviceText =
    "DEVICE is an IPv4 address, or a serial number as `zarvo list` shows it\n"
    "(found by a scan). With several devices, --json gives JSON Lines: one\n"
    "object per line, one line per result.\n";

const char* const exitCodes =
    "Exit codes:\n"
    "  0 done\n"
    "  1 usage error\n"
    "  2 no controller, or no response; also when the scan lost replies\n"
    "    (list, --all), so that a controller may be missing\n"
    "  3 refused by the controller\n"
    "  4 verification mismatch\n"
    "  5 build failed\n"
    "  6 file error\n"
    "  7 test: an expectation not met\n"
    "  8 test: the expected texts had not all come in time\n"
    "  130 interrupted (Ctrl-C or SIGTERM)\n";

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
    for (const CommandSpec& command : Commands()) text += "  " + std::string(command.usage) + "\n";
    return text + "\n" + deviceText + "\n" +
           "Options of most commands (each command's --help lists those it takes):\n" +
           OptionBlock(CommonOptions()) + OptionBlock(ProgramOptions()) + "\n" + exitCodes +
           "\nRun 'zarvo COMMAND --help' for one command and the options it takes.\n";
}

std::string CommandHelp(const std::string& name) {
    const CommandSpec* command = FindCommandSpec(name);
    if (!command) return {};
    // What a DEVICE is, where the command takes one.
    const bool takesDevice = std::string(command->usage).find("DEVICE") != std::string::npos;
    return "Usage: " + std::string(command->usage) + "\n" + command->text + "\n" +
           (takesDevice ? std::string(deviceText) + "\n" : std::string()) + "Options:\n" +
           OptionBlock(OptionsOf(*command)) + "\n" + exitCodes;
}
