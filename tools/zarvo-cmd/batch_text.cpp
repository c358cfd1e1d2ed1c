#include "batch_text.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>

namespace zarvo_cmd {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string ToUpper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

bool EqualsIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && ToUpper(a) == ToUpper(b);
}

std::string TrimLeadingBlanks(const std::string& text) {
    std::size_t start = 0;
    while (start < text.size() && IsBlank(text[start])) ++start;
    return text.substr(start);
}

std::string TrimBlanks(const std::string& text) {
    std::string trimmed = TrimLeadingBlanks(text);
    while (!trimmed.empty() && IsBlank(trimmed.back())) trimmed.pop_back();
    return trimmed;
}

std::string ToForwardSlashes(std::string text) {
    std::replace(text.begin(), text.end(), '\\', '/');
    return text;
}

bool ReadArgument(const std::string& text, std::size_t& pos, std::string& argument, bool* quoted) {
    while (pos < text.size() && IsBlank(text[pos])) ++pos;
    if (pos >= text.size()) return false;
    argument.clear();
    if (quoted) *quoted = false;
    bool inQuotes = false;
    for (; pos < text.size(); ++pos) {
        const char c = text[pos];
        if (c == '"') {
            inQuotes = !inQuotes;
            if (quoted) *quoted = true;
        } else if (IsBlank(c) && !inQuotes) {
            break;
        } else {
            argument += c;
        }
    }
    return true;
}

std::vector<std::string> SplitArguments(const std::string& text) {
    std::vector<std::string> arguments;
    std::size_t pos = 0;
    std::string argument;
    while (ReadArgument(text, pos, argument)) arguments.push_back(argument);
    return arguments;
}

bool ParseInteger(const std::string& text, long& value) {
    if (text.empty() || IsBlank(text.front())) return false;
    char* end = nullptr;
    errno = 0;
    value = std::strtol(text.c_str(), &end, 10);
    return errno == 0 && *end == '\0';
}

std::vector<std::string> SplitAtBlanks(const std::string& text) {
    std::vector<std::string> words;
    std::size_t pos = 0;
    while (pos < text.size()) {
        while (pos < text.size() && IsBlank(text[pos])) ++pos;
        const std::size_t start = pos;
        while (pos < text.size() && !IsBlank(text[pos])) ++pos;
        if (pos > start) words.push_back(text.substr(start, pos - start));
    }
    return words;
}

namespace {

bool IsPartBoundary(char c) { return c == '/' || c == ',' || c == '='; }

// Whether the text before `end` is an option's dash and letters alone.
bool IsOptionPrefix(const std::string& text, std::size_t end) {
    if (end < 2 || text[0] != '-') return false;
    for (std::size_t i = 1; i < end; ++i)
        if (!std::isalpha(static_cast<unsigned char>(text[i]))) return false;
    return true;
}

}  // namespace

bool ClimbsOut(const std::string& text) {
    for (std::size_t at = text.find(".."); at != std::string::npos; at = text.find("..", at + 1)) {
        const bool startsPart = at == 0 || IsPartBoundary(text[at - 1]) || IsOptionPrefix(text, at);
        const bool endsPart = at + 2 == text.size() || IsPartBoundary(text[at + 2]);
        if (startsPart && endsPart) return true;
    }
    return false;
}

std::size_t FindSpecialCharacter(const std::string& text) {
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            quoted = !quoted;
        } else if (!quoted && (c == '|' || c == '&' || c == '<' || c == '>' || c == '^')) {
            return i;
        }
    }
    return std::string::npos;
}

}  // namespace zarvo_cmd
