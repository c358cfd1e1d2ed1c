#include "cli/visible_text.h"

#include <cstdio>

namespace {

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

bool HexDigitsAt(const std::string& text, std::size_t at, std::size_t count) {
    if (text.size() - at < count) return false;
    for (std::size_t k = 0; k < count; ++k)
        if (!IsHexDigit(text[at + k])) return false;
    return true;
}

// Whether the text at `at` reads as the rest of an escape after its backslash: "xHH" or "uHHHH".
bool ReadsAsEscape(const std::string& text, std::size_t at) {
    if (text[at] == 'x') return HexDigitsAt(text, at + 1, 2);
    if (text[at] == 'u') return HexDigitsAt(text, at + 1, 4);
    return false;
}

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The length of the valid UTF-8 sequence at `at` (no overlong form, no
// surrogate, nothing past U+10FFFF) and its code point; 0 when there is none.
std::size_t Utf8SequenceAt(const std::string& text, std::size_t at, char32_t& code) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[at + k]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) {
        code = lead;
        return 1;
    }
    std::size_t length = 0;
    unsigned char low = 0x80;  // the range the second byte must lie in
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (text.size() - at < length || byte(1) < low || byte(1) > high) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        if (!IsContinuation(byte(k))) return 0;
        code = (code << 6) | (byte(k) & 0x3F);
    }
    return length;
}

std::string Escape(const char* format, unsigned value) {
    char escape[8];
    std::snprintf(escape, sizeof(escape), format, value);
    return escape;
}

// How the character at `at` is shown when it cannot stand as it is; empty when it can.
std::string EscapeOf(const std::string& text, std::size_t at, char32_t code) {
    const bool lineEnd = code == '\n' || (code == '\r' && at + 1 < text.size() && text[at + 1] == '\n');
    if ((code < 0x20 && code != '\t' && !lineEnd) || code == 0x7F) return Escape("\\x%02x", code);
    const bool c1 = code >= 0x80 && code <= 0x9F;
    const bool reordering = (code >= 0x202A && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069);
    if (c1 || reordering) return Escape("\\u%04x", code);
    return {};
}

}  // namespace

std::string VisibleText(const std::string& text) {
    std::string shown;
    shown.reserve(text.size());
    std::size_t backslashes = 0;  // a run of them, written once what follows it is known
    const auto writeBackslashes = [&](bool beforeEscape) {
        shown.append(beforeEscape ? 2 * backslashes : backslashes, '\\');
        backslashes = 0;
    };
    for (std::size_t at = 0; at < text.size();) {
        if (text[at] == '\\') {
            ++backslashes;
            ++at;
            continue;
        }
        char32_t code = 0;
        std::size_t length = Utf8SequenceAt(text, at, code);
        std::string escape;
        if (length == 0) {
            escape = Escape("\\x%02x", static_cast<unsigned char>(text[at]));
            length = 1;
        } else {
            escape = EscapeOf(text, at, code);
        }
        writeBackslashes(!escape.empty() || ReadsAsEscape(text, at));
        if (escape.empty())
            shown.append(text, at, length);
        else
            shown += escape;
        at += length;
    }
    writeBackslashes(false);
    return shown;
}
