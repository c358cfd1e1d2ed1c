// The text messages a running macro sends: any datagram gives a text no
// longer than what arrived and what it states, ending at its first zero.
#include <algorithm>

#include "fuzz_check.h"
#include "link/status_message.h"
#include "transfer/device_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> datagram(data, data + size);
    const wxString text = ReadDeviceText(datagram.data(), datagram.size());
    const std::optional<std::string> arrived = DecodeDeviceText(datagram.data(), datagram.size());
    if (!arrived) {
        FUZZ_CHECK(text.empty());
        return 0;
    }
    // What arrived is never more than the datagram holds after the length field.
    FUZZ_CHECK(size >= 10 && arrived->size() <= size - 10);
    FUZZ_CHECK(*arrived == std::string(datagram.begin() + 10, datagram.begin() + 10 + static_cast<long>(arrived->size())));
    // Each byte becomes at most one character, whatever the encoding.
    FUZZ_CHECK(text.length() <= arrived->size());
    FUZZ_CHECK(text.Find(wxUniChar(0)) == wxNOT_FOUND);
    // Bytes without a zero and in ASCII come through as they are.
    const bool plain = std::all_of(arrived->begin(), arrived->end(),
                                   [](char c) { return c != 0 && static_cast<unsigned char>(c) < 0x80; });
    if (plain) FUZZ_CHECK(text == wxString(arrived->data(), arrived->size()));
    return 0;
}
