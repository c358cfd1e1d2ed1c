#include "cli/colour.h"

#include <cstdlib>

#include "platform/terminal.h"

namespace {

bool ColourWanted() {
    const char* noColour = std::getenv("NO_COLOR");
    return noColour == nullptr || *noColour == '\0';
}

}  // namespace

bool StandardOutputColoured() {
    static const bool on = ColourWanted() && platform::StandardOutputIsTerminal() && platform::EnableTerminalEscapes();
    return on;
}

bool StandardErrorColoured() {
    static const bool on = ColourWanted() && platform::StandardErrorIsTerminal() && platform::EnableTerminalEscapes();
    return on;
}

std::string Paint(const std::string& text, Colour colour, bool on) {
    if (!on) return text;
    const char* codes[] = {"\x1b[1;31m", "\x1b[1;33m", "\x1b[1;32m", "\x1b[36m"};
    return codes[static_cast<int>(colour)] + text + "\x1b[0m";
}
