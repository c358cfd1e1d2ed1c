#include "support/system_traits.h"

#ifdef _WIN32
#include <windows.h>
#endif

#include "link/adapter_table.h"
#include "platform/ipv4_text.h"

bool LoopbackIsAnAdapter() {
    std::uint32_t addresses[MaxAdapters];
    std::uint32_t masks[MaxAdapters];
    const int count = ListAdapters(addresses, masks);
    for (int i = 0; i < count; ++i)
        if (addresses[i] == platform::ParseIpv4("127.0.0.1")) return true;
    return false;
}

bool RunningUnderWine() {
#ifdef _WIN32
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version") != nullptr;
#else
    return false;
#endif
}
