#include "platform/system_error_text.h"

#ifdef _WIN32
#include <windows.h>

#include "platform/executable_path.h"
#else
#include <cerrno>
#include <cstring>
#endif

namespace platform {

#ifdef _WIN32

std::string SystemErrorText(unsigned long code) {
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                            FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring wide(text != nullptr ? text : L"", length);
    if (text != nullptr) LocalFree(text);
    while (!wide.empty() && (wide.back() == L'\n' || wide.back() == L'\r' || wide.back() == L'.')) wide.pop_back();
    if (wide.empty()) return "system error " + std::to_string(code);
    return Narrowed(wide.data(), static_cast<int>(wide.size()));
}

std::string LastSystemErrorText() { return SystemErrorText(GetLastError()); }

#else

std::string LastSystemErrorText() { return std::strerror(errno); }

#endif

}  // namespace platform
