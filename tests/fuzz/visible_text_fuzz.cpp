// Text from outside as zarvo shows it on a terminal: whatever the bytes,
// what is shown holds no control character but line feeds, tabs and the
// carriage returns that end lines; no DEL, no C1 control, no mark that
// reorders text; it is valid UTF-8; and it reads back into exactly the
// bytes that came, so that distinct texts never look alike.
#include <cstdint>
#include <string>

#include "cli/visible_text.h"
#include "fuzz_check.h"

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The number the count hex digits at `at` spell; -1 when they are not all there.
long HexNumber(const std::string& text, std::size_t at, std::size_t count) {
    if (text.size() < at + count) return -1;
    long number = 0;
    for (std::size_t k = 0; k < count; ++k) {
        const int digit = HexValue(text[at + k]);
        if (digit < 0) return -1;
        number = number * 16 + digit;
    }
    return number;
}

void AppendUtf8(std::string& text, long code) {
    if (code < 0x80) {
        text += static_cast<char>(code);
    } else if (code < 0x800) {
        text += static_cast<char>(0xC0 | (code >> 6));
        text += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        text += static_cast<char>(0xE0 | (code >> 12));
        text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// Reads shown text back: "\xHH" is a byte, "\uHHHH" a character; in a run
// of backslashes before what reads as one, each pair stands for one
// backslash and an odd one left over starts the escape.
std::string ReadBack(const std::string& shown) {
    std::string text;
    for (std::size_t at = 0; at < shown.size();) {
        if (shown[at] != '\\') {
            text += shown[at++];
            continue;
        }
        std::size_t run = 0;
        while (at + run < shown.size() && shown[at + run] == '\\') ++run;
        const std::size_t after = at + run;
        const bool escapeLike = after < shown.size() && ((shown[after] == 'x' && HexNumber(shown, after + 1, 2) >= 0) ||
                                                         (shown[after] == 'u' && HexNumber(shown, after + 1, 4) >= 0));
        if (!escapeLike) {
            text.append(run, '\\');
            at = after;
            continue;
        }
        text.append(run / 2, '\\');
        at = after;
        if (run % 2 == 0) continue;  // the letter and digits are text
        if (shown[after] == 'x') {
            text += static_cast<char>(HexNumber(shown, after + 1, 2));
            at = after + 3;
        } else {
            AppendUtf8(text, HexNumber(shown, after + 1, 4));
            at = after + 5;
        }
    }
    return text;
}

// Each character of valid UTF-8 in turn, by its own decoding: the shortest
// form, no surrogate, nothing past U+10FFFF. False at the first flaw.
template <typename Visit>
bool EachCharacter(const std::string& text, Visit visit) {
    for (std::size_t at = 0; at < text.size();) {
        const auto lead = static_cast<unsigned char>(text[at]);
        const std::size_t length = lead < 0x80 ? 1 : lead >> 5 == 6 ? 2 : lead >> 4 == 14 ? 3 : lead >> 3 == 30 ? 4 : 0;
        if (length == 0 || text.size() - at < length) return false;
        long code = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[at + k]);
            if (next >> 6 != 2) return false;
            code = code << 6 | (next & 0x3F);
        }
        const long shortest = length == 1 ? 0 : length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
        if (code < shortest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        visit(code, at);
        at += length;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string shown = VisibleText(text);

    const bool valid = EachCharacter(shown, [&](long code, std::size_t at) {
        const bool lineEnd = code == '\n' || (code == '\r' && at + 1 < shown.size() && shown[at + 1] == '\n');
        FUZZ_CHECK(code >= 0x20 || code == '\t' || lineEnd);
        FUZZ_CHECK(code != 0x7F);
        FUZZ_CHECK(code < 0x80 || code > 0x9F);
        FUZZ_CHECK(!(code >= 0x202A && code <= 0x202E) && !(code >= 0x2066 && code <= 0x2069));
    });
    FUZZ_CHECK(valid);
    FUZZ_CHECK(ReadBack(shown) == text);

    // Printable ASCII without a backslash has nothing to show otherwise.
    bool plain = true;
    for (const char c : text) plain = plain && c >= 0x20 && c < 0x7F && c != '\\';
    if (plain) FUZZ_CHECK(shown == text);
    return 0;
}
