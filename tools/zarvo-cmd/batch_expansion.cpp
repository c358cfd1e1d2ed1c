#include "batch_expansion.h"

#include <cctype>

namespace zarvo_cmd {

bool ExpandVariables(const std::string& line, const VariableLookup& valueOf, std::string& expanded,
                     std::string& error) {
    expanded.clear();
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] != '%') {
            expanded += line[i];
            continue;
        }
        const char next = i + 1 < line.size() ? line[i + 1] : '\0';
        if (next == '%') {
            expanded += '%';
            ++i;
            continue;
        }
        if (std::isdigit(static_cast<unsigned char>(next)) || next == '*' || next == '~') {
            error = std::string("batch parameters (%") + next + ") are not supported";
            return false;
        }
        const std::size_t close = line.find('%', i + 1);
        if (close == std::string::npos) {
            error = "unmatched % in: " + line;
            return false;
        }
        const std::string name = line.substr(i + 1, close - i - 1);
        if (name.find(':') != std::string::npos) {
            error = "substrings and substitutions (%" + name + "%) are not supported";
            return false;
        }
        expanded += valueOf(name);
        i = close;
    }
    return true;
}

}  // namespace zarvo_cmd
