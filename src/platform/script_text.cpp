#include "platform/script_text.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <cstdlib>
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

#else

bool ToBatchScriptText(const std::wstring& text, std::string& narrow) {
    narrow.clear();
    const std::size_t length = std::wcstombs(nullptr, text.c_str(), 0);
    if (length == static_cast<std::size_t>(-1)) return false;
    narrow.assign(length + 1, '\0');
    std::wcstombs(narrow.data(), text.c_str(), length + 1);
    narrow.resize(length);
    return true;
}

#endif

}  // namespace platform
