#include "platform/adapters.h"

#include <algorithm>

#ifdef _WIN32
#include <winsock2.h>
#include <iphlpapi.h>
#include <cstdlib>
#else
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#endif

namespace platform {

#ifdef _WIN32

std::vector<SystemAdapter> QuerySystemAdapters() {
    // The first query has room for one adapter record; when the system asks for
    // more it is repeated once with the size it asked for.
    ULONG size = sizeof(IP_ADAPTER_INFO);
    auto* info = static_cast<IP_ADAPTER_INFO*>(std::malloc(size));
    if (!info) return {};
    DWORD result = GetAdaptersInfo(info, &size);
    if (result == ERROR_BUFFER_OVERFLOW) {
        std::free(info);
        info = static_cast<IP_ADAPTER_INFO*>(std::malloc(size));
        if (!info) return {};
        result = GetAdaptersInfo(info, &size);
    }
    std::vector<SystemAdapter> adapters;
    if (result == NO_ERROR) {
        for (const IP_ADAPTER_INFO* adapter = info; adapter; adapter = adapter->Next) {
            SystemAdapter entry{adapter->AdapterName, {}};
            for (const IP_ADDR_STRING* ip = &adapter->IpAddressList; ip; ip = ip->Next)
                entry.addresses.push_back({inet_addr(ip->IpAddress.String), inet_addr(ip->IpMask.String)});
            adapters.push_back(std::move(entry));
        }
    }
    std::free(info);
    return adapters;
}

#else

std::vector<SystemAdapter> QuerySystemAdapters() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return {};
    std::vector<SystemAdapter> adapters;
    for (const ifaddrs* item = list; item; item = item->ifa_next) {
        if (!item->ifa_addr || item->ifa_addr->sa_family != AF_INET || !item->ifa_netmask) continue;
        if (!(item->ifa_flags & IFF_UP)) continue;
        // An alias's address is listed under its label ("eth0:1"); it belongs
        // to the interface before the colon, which interface names never hold.
        const std::string label = item->ifa_name;
        const std::string name = label.substr(0, label.find(':'));
        auto adapter = std::find_if(adapters.begin(), adapters.end(),
                                    [&](const SystemAdapter& known) { return known.name == name; });
        if (adapter == adapters.end()) adapter = adapters.insert(adapters.end(), SystemAdapter{name, {}});
        adapter->addresses.push_back(
            {reinterpret_cast<const sockaddr_in*>(item->ifa_addr)->sin_addr.s_addr,
             reinterpret_cast<const sockaddr_in*>(item->ifa_netmask)->sin_addr.s_addr});
    }
    freeifaddrs(list);
    return adapters;
}

#endif

}  // namespace platform
