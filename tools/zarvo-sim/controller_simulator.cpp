#include "controller_simulator.h"

#include <cstring>

#include "flash_file.h"
#include "link/byte_order.h"
#include "link/protocol.h"
#include "platform/ipv4_text.h"
#include "sim_mem_specs.h"

ControllerSimulator::ControllerSimulator(SimOptions options)
    : options_(std::move(options)), stored_(ReadFlashFile(options_.flashPath)) {}

std::vector<Datagram> ControllerSimulator::Handle(const Datagram& request) {
    if (request.size() < ShortMessageSize || GetU32(&request[0]) != PacketMagic) return {};
    switch (GetU32(&request[4])) {
        case Discover:
            return {DiscoveryReply()};
        case StatusQuery:
            return {StatusReply()};
        case StartMacro:
            return {StartMacroReply()};
        case StopMacro:
            return {StopMacroReply()};
        case MemSpecs:
            return {MemSpecsAnswer(options_.memSpecs)};
        case SetAutorun:
            return SetAutorunReplies(request);
        case DownloadStart:
        case DownloadBlock:
        case DownloadEnd:
        case ReadBlock:
            return {FlashReply(request)};
        default:
            return {};
    }
}

Datagram ControllerSimulator::DiscoveryReply() const {
    Datagram reply(32, 0);
    PutU32(&reply[0], PacketMagic);
    PutU32(&reply[4], Discover | AckFlag);
    std::string advertised = options_.advertisedAddress;
    if (advertised.empty()) advertised = options_.bindAddress == "0.0.0.0" ? "127.0.0.1" : options_.bindAddress;
    const std::uint32_t address = platform::ParseIpv4(advertised);
    std::memcpy(&reply[8], &address, 4);  // network byte order, first octet first
    PutU32(&reply[12], options_.hardwareWord);
    PutU32(&reply[16], options_.serialNumber);
    std::memcpy(&reply[24], options_.mac.data(), options_.mac.size());
    return reply;
}
