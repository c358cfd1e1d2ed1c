// The text messages a running macro sends: any datagram gives a text no
// longer than what arrived and what it states, ending at its first zero.
#include <algorithm>

#include "fuzz_check.h"
#include "link/byte_order.h"
#include "transfer/device_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> datagram(data, data + size);
    const wxString text = ReadDeviceText(datagram.data(), datagram.size());
    if (size < 10) {
        FUZZ_CHECK(text.empty());
        return 0;
    }
    const std::size_t stated = GetU16(&datagram[8]);
    // Each byte becomes at most one character, whatever the encoding.
    FUZZ_CHECK(text.length() <= std::min(stated, size - 10));
    FUZZ_CHECK(text.Find(wxUniChar(0)) == wxNOT_FOUND);
    // Bytes without a zero and in ASCII come through as they are.
    const std::size_t shown = std::min(stated, size - 10);
    const bool plain = std::all_of(datagram.begin() + 10, datagram.begin() + 10 + static_cast<long>(shown),
                                   [](std::uint8_t c) { return c != 0 && c < 0x80; });
    if (plain) FUZZ_CHECK(text == wxString(reinterpret_cast<const char*>(&datagram[10]), shown));
    return 0;
}
