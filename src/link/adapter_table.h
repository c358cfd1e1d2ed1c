#pragma once
// The adapter table: up to ten local IPv4 adapters, each with the first
// address of its list and that address's mask, in the system's order.

#include <cstdint>
#include <vector>

#include "platform/adapters.h"

constexpr int MaxAdapters = 10;

// Fills the caller's arrays from the system's adapter list; the count filled.
int ListAdapters(std::uint32_t addresses[MaxAdapters], std::uint32_t masks[MaxAdapters]);

// The same from a given list: adapters without an address, or whose first
// address is 0.0.0.0, get no entry; adapters past the tenth are ignored.
int FillAdapterTable(const std::vector<platform::SystemAdapter>& system, std::uint32_t addresses[MaxAdapters],
                     std::uint32_t masks[MaxAdapters]);

// The addresses of the adapters that would have an entry but find no room
// past the tenth, in the system's order.
std::vector<std::uint32_t> AdaptersBeyondTable(const std::vector<platform::SystemAdapter>& system);

// The directed broadcast address of the adapter (address OR NOT mask), found
// from the last entry towards the first; 0 when the adapter is not listed.
std::uint32_t BroadcastAddressFor(std::uint32_t adapterAddress, const std::uint32_t addresses[],
                                  const std::uint32_t masks[], int count);
