// The controller's status reply: any datagram is read or refused, never
// read past its end, and what is read is the datagram's own fields: they
// encode again into the same bytes, the flag byte's unused bits aside.
#include <algorithm>

#include "fuzz_check.h"
#include "link/status_message.h"
#include "transfer/status_reply.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A copy of exactly the datagram's length, so a read past it is caught.
    const std::vector<std::uint8_t> datagram(data, data + size);
    StatusReport report;
    const bool read = ReadStatusReply(datagram.data(), datagram.size(), report);
    FUZZ_CHECK(read == (size >= StatusReplySize));
    FUZZ_CHECK(read == DecodeStatusReply(datagram.data(), datagram.size()).has_value());
    if (!read) return 0;
    const std::vector<std::uint8_t> again = EncodeStatusReply(report);
    FUZZ_CHECK(again.size() == StatusReplySize);
    const std::size_t flags = StatusReplySize - 1;
    constexpr std::size_t head = 8;  // magic and type: the reply's own, not the report's
    FUZZ_CHECK(std::equal(again.begin() + head, again.begin() + flags, datagram.begin() + head));
    FUZZ_CHECK(again[flags] == (datagram[flags] & 0x07));
    // Any time stamp and size the controller sends can be shown.
    FUZZ_CHECK(DescribeDeviceMacro(report.macroTime, report.macroWords).StartsWith("Device Macro:\n"));
    return 0;
}
