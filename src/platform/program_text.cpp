#include "platform/program_text.h"

#include <cstdio>
#include <string>

#ifdef _WIN32
#include <windows.h>
#endif

namespace platform {

#ifdef _WIN32

namespace {

std::wstring Wide(const std::string& text) {
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
    return wide;
}

bool WriteAll(HANDLE handle, const std::string& text) {
    DWORD written = 0;
    return WriteFile(handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
           written == text.size();
}

}  // namespace

void ShowProgramText(const std::string& text, const std::string& title, bool toError) {
    const DWORD stream = toError ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE;
    // Redirected into a file or a pipe: the handle was given to us.
    const HANDLE given = GetStdHandle(stream);
    if (given != nullptr && given != INVALID_HANDLE_VALUE && GetFileType(given) != FILE_TYPE_UNKNOWN &&
        WriteAll(given, text))
        return;
    if (AttachConsole(ATTACH_PARENT_PROCESS)) {
        const HANDLE console = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                           nullptr, OPEN_EXISTING, 0, nullptr);
        if (console != INVALID_HANDLE_VALUE) {
            const std::wstring wide = Wide(text);
            DWORD written = 0;
            const bool done = WriteConsoleW(console, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
            CloseHandle(console);
            FreeConsole();
            if (done) return;
        } else {
            FreeConsole();
        }
    }
    MessageBoxW(nullptr, Wide(text).c_str(), Wide(title).c_str(), MB_OK | (toError ? MB_ICONERROR : MB_ICONINFORMATION));
}

#else

void ShowProgramText(const std::string& text, const std::string&, bool toError) {
    std::FILE* stream = toError ? stderr : stdout;
    std::fputs(text.c_str(), stream);
    std::fflush(stream);
}

#endif

}  // namespace platform
