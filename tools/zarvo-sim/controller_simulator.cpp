#include "controller_simulator.h"

#include <optional>

#include "flash_file.h"
#include "link/discovery_message.h"
#include "link/message.h"
#include "link/protocol.h"
#include "platform/ipv4_text.h"
#include "sim_mem_specs.h"

ControllerSimulator::ControllerSimulator(SimOptions options)
    : options_(std::move(options)), stored_(ReadFlashFile(options_.flashPath)) {}

std::vector<Datagram> ControllerSimulator::Handle(const Datagram& request) {
    const std::optional<MessageHead> head = DecodeHead(request.data(), request.size());
    if (request.size() < ShortMessageSize || !head || !head->HasMagic()) return {};
    switch (head->msgType) {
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
    std::string advertised = options_.advertisedAddress;
    if (advertised.empty()) advertised = options_.bindAddress == "0.0.0.0" ? "127.0.0.1" : options_.bindAddress;
    DiscoverRecord reply;
    reply.address = platform::ParseIpv4(advertised);
    reply.hardwareWord = options_.hardwareWord;
    reply.serialNumber = options_.serialNumber;
    reply.mac = options_.mac;
    return EncodeDiscoverReply(reply);
}
