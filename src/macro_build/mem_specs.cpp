#include "macro_build/mem_specs.h"

#include <array>

#include <wx/defs.h>

#include "link/device_socket.h"
#include "link/mem_specs_message.h"
#include "link/protocol.h"
#include "seam/window_seam.h"

namespace {

MemSpecsReply ParseMemSpecsReply(const std::uint8_t* record) {
    const MemSpecsRecord fields = DecodeMemSpecsReply(record, MemSpecsReplySize).value_or(MemSpecsRecord{});
    MemSpecsReply reply;
    reply.programOrigin = fields.programOrigin;
    reply.programLength = fields.programLength;
    reply.dataOrigin = fields.dataOrigin;
    reply.dataLength = fields.dataLength;
    reply.specVersion = fields.specVersion;
    return reply;
}

}  // namespace

MemSpecsReply RequestMemSpecs(WindowSeam& window, const DeviceSocket* socket, const std::string& controllerAddress) {
    // Cleared first: with no reply at all the version test fails and the
    // regions come out empty instead of holding stray bytes.
    std::array<std::uint8_t, MemSpecsReplySize> record{};
    std::uint32_t resultCode = 0;
    int result = NoReply;
    const Datagram request = EncodeMemSpecsRequest();
    // Asking again changes nothing on the controller, so a lost request or reply costs one more try.
    for (int send = 0; socket != nullptr && result == NoReply && send <= MemSpecsResends; ++send) {
        socket->DropWaiting();
        socket->Send(request.data(), request.size(), controllerAddress);
        result = socket->GetResponse(MemSpecs, &resultCode, record.data(), record.size());
    }
    MemSpecsReply reply = ParseMemSpecsReply(record.data());
    // Each box is one the build goes on after; the reply keeps the first.
    const auto tell = [&reply, &window](const char* text) {
        const Outcome notice = window.ShowEnding({OutcomeKind::Notice, text}, "", wxOK | wxICON_ERROR, true);
        if (reply.Accepted()) reply.outcome = notice;
    };
    if (result < 0) tell("Error Downloading Controller Mem Specs. Please update Firmware to a newer version.");
    if (reply.specVersion != MemSpecsLayoutVersion)
        tell("Mem Specs version mismatch. Please update Firmware and ArdelMacroLoader to a newer version.");
    return reply;
}

wxString HexText(std::uint32_t value) { return wxString::Format("%x", value).Upper(); }
