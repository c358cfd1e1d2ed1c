// The controller's status reply: any datagram is read or refused, never
// read past its end, and what is read is the datagram's own fields.
#include <cstring>

#include "fuzz_check.h"
#include "link/byte_order.h"
#include "transfer/status_reply.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A copy of exactly the datagram's length, so a read past it is caught.
    const std::vector<std::uint8_t> datagram(data, data + size);
    StatusReport report;
    const bool read = ReadStatusReply(datagram.data(), datagram.size(), report);
    FUZZ_CHECK(read == (size >= StatusReplySize));
    if (!read) return 0;
    for (std::size_t k = 0; k < 8; ++k) {
        FUZZ_CHECK(static_cast<std::uint32_t>(report.debugRegisters[k]) == GetU32(&datagram[8 + 4 * k]));
        std::uint32_t floatBits;
        std::memcpy(&floatBits, &report.debugFloats[k], sizeof floatBits);
        FUZZ_CHECK(floatBits == GetU32(&datagram[40 + 4 * k]));
    }
    FUZZ_CHECK(report.macroTime == GetU32(&datagram[72]));
    FUZZ_CHECK(report.macroWords == GetU16(&datagram[76]));
    FUZZ_CHECK(report.running == ((datagram[78] & 1) != 0));
    FUZZ_CHECK(report.autorun == ((datagram[78] & 2) != 0));
    FUZZ_CHECK(report.enabled == ((datagram[78] & 4) != 0));
    // Any time stamp and size the controller sends can be shown.
    FUZZ_CHECK(DescribeDeviceMacro(report.macroTime, report.macroWords).StartsWith("Device Macro:\n"));
    return 0;
}
