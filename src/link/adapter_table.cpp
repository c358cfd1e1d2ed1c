#include "link/adapter_table.h"

int ListAdapters(std::uint32_t addresses[MaxAdapters], std::uint32_t masks[MaxAdapters]) {
    return FillAdapterTable(platform::QuerySystemAdapters(), addresses, masks);
}

namespace {

// The first address of every adapter that has one other than 0.0.0.0.
std::vector<platform::Ipv4Assignment> UsableAdapters(const std::vector<platform::SystemAdapter>& system) {
    std::vector<platform::Ipv4Assignment> usable;
    for (const platform::SystemAdapter& adapter : system)
        if (!adapter.addresses.empty() && adapter.addresses.front().address != 0)
            usable.push_back(adapter.addresses.front());
    return usable;
}

}  // namespace

int FillAdapterTable(const std::vector<platform::SystemAdapter>& system, std::uint32_t addresses[MaxAdapters],
                     std::uint32_t masks[MaxAdapters]) {
    int count = 0;
    for (const platform::Ipv4Assignment& adapter : UsableAdapters(system)) {
        if (count == MaxAdapters) break;
        addresses[count] = adapter.address;
        masks[count] = adapter.mask;
        ++count;
    }
    return count;
}

std::vector<std::uint32_t> AdaptersBeyondTable(const std::vector<platform::SystemAdapter>& system) {
    const std::vector<platform::Ipv4Assignment> usable = UsableAdapters(system);
    std::vector<std::uint32_t> beyond;
    for (std::size_t i = MaxAdapters; i < usable.size(); ++i) beyond.push_back(usable[i].address);
    return beyond;
}

std::uint32_t BroadcastAddressFor(std::uint32_t adapterAddress, const std::uint32_t addresses[],
                                  const std::uint32_t masks[], int count) {
    for (int i = count - 1; i >= 0; --i)
        if (addresses[i] == adapterAddress) return addresses[i] | ~masks[i];
    return 0;
}
