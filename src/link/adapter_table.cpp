#include "link/adapter_table.h"

int ListAdapters(std::uint32_t addresses[MaxAdapters], std::uint32_t masks[MaxAdapters]) {
    return FillAdapterTable(platform::QuerySystemAdapters(), addresses, masks);
}

int FillAdapterTable(const std::vector<platform::SystemAdapter>& system, std::uint32_t addresses[MaxAdapters],
                     std::uint32_t masks[MaxAdapters]) {
    int count = 0;
    for (const platform::SystemAdapter& adapter : system) {
        if (count == MaxAdapters) break;
        if (adapter.addresses.empty() || adapter.addresses.front().address == 0) continue;
        addresses[count] = adapter.addresses.front().address;
        masks[count] = adapter.addresses.front().mask;
        ++count;
    }
    return count;
}

std::uint32_t BroadcastAddressFor(std::uint32_t adapterAddress, const std::uint32_t addresses[],
                                  const std::uint32_t masks[], int count) {
    for (int i = count - 1; i >= 0; --i)
        if (addresses[i] == adapterAddress) return addresses[i] | ~masks[i];
    return 0;
}
