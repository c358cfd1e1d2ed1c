#pragma once
// The controller's memory windows for a macro, as its Mem Specs reply gives
// them, and the wait for that reply.

#include <cstdint>
#include <string>

#include <wx/string.h>

#include "seam/outcome.h"
#include "seam/window_seam.h"

class DeviceSocket;

// The only reply layout the loader understands.
constexpr std::uint32_t MemSpecsLayoutVersion = 26;

struct MemSpecsReply {
    std::uint32_t programOrigin = 0;
    std::uint32_t programLength = 0;
    std::uint32_t dataOrigin = 0;
    std::uint32_t dataLength = 0;
    std::uint32_t specVersion = 0;
    // Done for a positive reply of the understood layout; otherwise the
    // notice the user was shown first, after which the build went on.
    Outcome outcome;

    bool Accepted() const { return outcome.Done(); }
};

// How often a Mem Specs request without a reply is sent again.
constexpr int MemSpecsResends = 3;

// Asks the controller at the address for its Mem Specs, sending again while
// no reply comes, and tells the user when it is missing, refused or of
// another layout. The build goes on in every case, with the values as they
// stand: zero when nothing came. The reply's outcome says which it was.
MemSpecsReply RequestMemSpecs(WindowSeam& window, const DeviceSocket* socket, const std::string& controllerAddress);

// Uppercase hexadecimal without prefix or leading zeros, as the linker script takes it.
wxString HexText(std::uint32_t value);
