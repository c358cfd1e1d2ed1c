#include "platform/script_text.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <cstdint>
#endif

namespace platform {

#ifdef _WIN32

bool ToBatchScriptText(const std::wstring& text, std::string& narrow) {
    narrow.clear();
    if (text.empty()) return true;
    const UINT codePage = GetOEMCP();
    const int wideLength = static_cast<int>(text.size());
    // No best-fit mapping: "ł" must not quietly become "l" and name another folder.
    BOOL usedDefault = FALSE;
    const int length =
        WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, text.data(), wideLength, nullptr, 0, nullptr, &usedDefault);
    if (length <= 0 || usedDefault) return false;
    narrow.assign(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, text.data(), wideLength, narrow.data(), length, nullptr,
                        nullptr);
    return true;
}

const char* ScriptMeaningOf(wchar_t character) {
    // Delayed expansion may be switched on for every interpreter of the user,
    // and not every interpreter reads a doubled percent sign once (Wine's
    // expands the value it gave again).
    return character == L'!' || character == L'%' ? "which the command interpreter may expand as a variable's mark"
                                                  : nullptr;
}

const char* ScriptPathEndProblem(wchar_t last) {
    if (last == L' ' || last == L'.') return "which Windows drops from the end of a path";
    if (last == L'\\') return "which would escape the closing quote of the program's argument";
    return nullptr;
}

bool IsPathSeparator(wchar_t character) { return character == L'\\' || character == L'/'; }

bool SplitsSearchPath(wchar_t character) { return character == L';'; }

#else

// UTF-8 whatever the locale: zarvo-cmd hands the script's paths to the file
// system as they are, and file names are UTF-8. False for a code point that
// is none (a surrogate, or beyond U+10FFFF).
bool ToBatchScriptText(const std::wstring& text, std::string& narrow) {
    narrow.clear();
    for (const wchar_t character : text) {
        const auto code = static_cast<std::uint32_t>(character);
        if ((code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return false;
        if (code < 0x80) {
            narrow += static_cast<char>(code);
            continue;
        }
        const int tail = code < 0x800 ? 1 : code < 0x10000 ? 2 : 3;
        const unsigned lead[] = {0, 0xC0, 0xE0, 0xF0};
        narrow += static_cast<char>(lead[tail] | (code >> (6 * tail)));
        for (int k = tail - 1; k >= 0; --k) narrow += static_cast<char>(0x80 | ((code >> (6 * k)) & 0x3F));
    }
    return true;
}

const char* ScriptMeaningOf(wchar_t character) {
    // The script names folders the Windows way; zarvo-cmd turns each backslash into '/'.
    return character == L'\\' ? "which the build script reads as a folder separator" : nullptr;
}

const char* ScriptPathEndProblem(wchar_t) { return nullptr; }

bool IsPathSeparator(wchar_t character) { return character == L'/'; }

bool SplitsSearchPath(wchar_t character) { return character == L';' || character == L':'; }

#endif

}  // namespace platform
