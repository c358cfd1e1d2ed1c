// A Windows console program that stands in for one tool of the PIC32 kit
// under Wine. It runs the POSIX tool of its own name from the "unix" folder
// beside it, with the Windows paths in its arguments turned into Unix paths,
// and ends with the tool's exit code. Wine starts a Unix program without a
// handle to wait on, so the tool's end and exit code come back through a
// status file that the "run-reporting" script beside the tool writes. The
// tools are /bin/sh scripts.
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <cwctype>
#include <string>
#include <vector>

#include "platform/quoted_argument.h"

using platform::QuotedArgument;

namespace {

using UnixFileNameFunction = char*(CDECL*)(LPCWSTR);
using DosFileNameFunction = WCHAR*(CDECL*)(LPCSTR);

// Wine's own calls between its drive paths and the host's paths.
template <typename Function>
Function WineFunction(const char* name) {
    HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
    return kernel ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(kernel, name))) : nullptr;
}

std::wstring Widened(const char* utf8) {
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length > 0 ? length - 1 : 0), L'\0');
    if (length > 1) MultiByteToWideChar(CP_UTF8, 0, utf8, -1, wide.data(), length);
    return wide;
}

std::wstring UnixPath(UnixFileNameFunction toUnix, const std::wstring& windowsPath) {
    char* unixPath = toUnix(windowsPath.c_str());
    if (!unixPath) return windowsPath;
    std::wstring result = Widened(unixPath);
    HeapFree(GetProcessHeap(), 0, unixPath);
    return result;
}

// Every "X:\..." in the argument, up to a comma or its end, becomes its Unix
// path ("-oC:\x\a.o", "-Wl,--script=C:\x\l.ld,-Map=C:\x\m.map"); any other
// backslash, as in a relative "obj\a.elf", becomes a slash.
std::wstring UnixArgument(UnixFileNameFunction toUnix, const std::wstring& argument) {
    std::wstring result;
    std::size_t at = 0;
    while (at < argument.size()) {
        const bool drivePath = at + 2 < argument.size() && std::iswalpha(argument[at]) && argument[at + 1] == L':' &&
                               argument[at + 2] == L'\\';
        if (drivePath) {
            const std::size_t end = std::min(argument.find(L',', at), argument.size());
            result += UnixPath(toUnix, argument.substr(at, end - at));
            at = end;
        } else {
            result += argument[at] == L'\\' ? L'/' : argument[at];
            ++at;
        }
    }
    return result;
}

// Copies the file to the standard handle and deletes it.
void PassOn(const std::wstring& path, DWORD standardHandle) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    char buffer[4096];
    DWORD read = 0;
    DWORD written = 0;
    while (ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0)
        WriteFile(GetStdHandle(standardHandle), buffer, read, &written, nullptr);
    CloseHandle(file);
    DeleteFileW(path.c_str());
}

bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

int Fail(const std::wstring& tool, const wchar_t* why) {
    DWORD written = 0;
    const std::wstring text = tool + L": " + why + L" (system error " + std::to_wstring(GetLastError()) + L")\r\n";
    const std::string narrow(text.begin(), text.end());
    WriteFile(GetStdHandle(STD_ERROR_HANDLE), narrow.data(), static_cast<DWORD>(narrow.size()), &written, nullptr);
    return 9009;
}

}  // namespace

int main() {
    wchar_t own[MAX_PATH];
    const DWORD ownLength = GetModuleFileNameW(nullptr, own, MAX_PATH);
    const std::wstring ownPath(own, ownLength);
    const std::wstring folder = ownPath.substr(0, ownPath.rfind(L'\\'));
    const std::wstring name = ownPath.substr(ownPath.rfind(L'\\') + 1);

    const auto toUnix = WineFunction<UnixFileNameFunction>("wine_get_unix_file_name");
    const auto toDos = WineFunction<DosFileNameFunction>("wine_get_dos_file_name");
    if (!toUnix || !toDos) return Fail(name, L"runs only under Wine");
    std::wstring tool = folder + L"\\unix\\" + name;
    if (!Exists(tool) && name.size() > 4) tool = folder + L"\\unix\\" + name.substr(0, name.size() - 4);
    const std::wstring runner = folder + L"\\unix\\run-reporting";
    if (!Exists(tool) || !Exists(runner)) return Fail(name, L"the POSIX tool is missing from the unix folder");

    wchar_t temporaryFolder[MAX_PATH];
    wchar_t status[MAX_PATH];
    GetTempPathW(MAX_PATH, temporaryFolder);
    GetTempFileNameW(temporaryFolder, L"zut", 0, status);
    DeleteFileW(status);

    int count = 0;
    LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    // The tools run through the host's shell: files copied by Windows calls
    // lose the permission to run.
    WCHAR* shellPath = toDos("/bin/sh");
    if (!shellPath) return Fail(name, L"finds no /bin/sh");
    const std::wstring shell(shellPath);
    HeapFree(GetProcessHeap(), 0, shellPath);
    std::wstring commandLine = QuotedArgument(shell) + L" " + QuotedArgument(UnixPath(toUnix, runner)) + L" " +
                               QuotedArgument(UnixPath(toUnix, status)) + L" " + QuotedArgument(UnixPath(toUnix, tool));
    for (int i = 1; i < count; ++i) commandLine += L" " + QuotedArgument(UnixArgument(toUnix, arguments[i]));
    LocalFree(arguments);

    std::vector<wchar_t> writable(commandLine.begin(), commandLine.end());
    writable.push_back(L'\0');
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(shell.c_str(), writable.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                        &process))
        return Fail(name, L"cannot start the POSIX tool");
    if (process.hProcess) CloseHandle(process.hProcess);
    if (process.hThread) CloseHandle(process.hThread);

    while (!Exists(status)) Sleep(10);
    HANDLE file = CreateFileW(status, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    char text[32] = {};
    DWORD read = 0;
    if (file != INVALID_HANDLE_VALUE) {
        ReadFile(file, text, sizeof text - 1, &read, nullptr);
        CloseHandle(file);
    }
    DeleteFileW(status);
    // Wine hands a Unix program the console, not a redirected handle: its
    // output comes back through files and goes on to where this program's goes.
    PassOn(std::wstring(status) + L".out", STD_OUTPUT_HANDLE);
    PassOn(std::wstring(status) + L".err", STD_ERROR_HANDLE);
    return std::atoi(text);
}
