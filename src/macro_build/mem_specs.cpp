#include "macro_build/mem_specs.h"

#include <array>

#include <wx/defs.h>

#include "link/byte_order.h"
#include "link/device_socket.h"
#include "link/message.h"
#include "link/protocol.h"
#include "seam/window_seam.h"

MemSpecsReply ParseMemSpecsReply(const std::uint8_t* record) {
    MemSpecsReply reply;
    reply.programOrigin = GetU32(record + 8);
    reply.programLength = GetU32(record + 12);
    reply.dataOrigin = GetU32(record + 16);
    reply.dataLength = GetU32(record + 20);
    reply.specVersion = GetU32(record + 24);
    return reply;
}

MemSpecsReply RequestMemSpecs(const DeviceSocket* socket, const std::string& controllerAddress) {
    // Cleared first: with no reply at all the version test fails and the
    // regions come out empty instead of holding stray bytes.
    std::array<std::uint8_t, MemSpecsRecordSize> record{};
    std::uint32_t resultCode = 0;
    int result = NoReply;
    const auto request = MakeRequest<RequestRecordSize>(MemSpecs);
    // Asking again changes nothing on the controller, so a lost request or reply costs one more try.
    for (int send = 0; socket != nullptr && result == NoReply && send <= MemSpecsResends; ++send) {
        socket->DropWaiting();
        socket->Send(request.data(), request.size(), controllerAddress);
        result = socket->GetResponse(MemSpecs, &resultCode, record.data(), record.size());
    }
    if (result < 0)
        Window().ShowMessage(
            {OutcomeKind::Notice, "Error Downloading Controller Mem Specs. Please update Firmware to a newer version."}, "",
            wxOK | wxICON_ERROR, true);
    MemSpecsReply reply = ParseMemSpecsReply(record.data());
    reply.accepted = result == PositiveReply && reply.specVersion == MemSpecsLayoutVersion;
    if (reply.specVersion != MemSpecsLayoutVersion)
        Window().ShowMessage({OutcomeKind::Notice,
                              "Mem Specs version mismatch. Please update Firmware and ArdelMacroLoader to a newer version."},
                             "", wxOK | wxICON_ERROR, true);
    return reply;
}

wxString HexText(std::uint32_t value) { return wxString::Format("%x", value).Upper(); }
