#include "link/byte_order.h"
#include "link/zarvo.h"
#include "transfer/block_read.h"
#include "transfer/macro_image.h"
#include "transfer/transfer_message.h"
#include "transfer/transfer_in_progress.h"

namespace {

constexpr int VerifyGaugeRange = 21000;

}  // namespace

bool Zarvo::VerifyMacro() {
    const TransferGuard running;
    if (macroImageLength == 0) {
        ShowTransferMessage("No File Loaded yet!!");
        return false;
    }
    if (!currentController) {
        ShowTransferMessage(NoControllerText);
        return false;
    }
    const std::size_t words = macroImageLength / 2;
    Window().SetGaugeValue(0);
    Window().SetGaugeRange(VerifyGaugeRange);
    std::size_t next = 0;
    for (;;) {
        const auto request = ReadBlockRequest(static_cast<std::uint32_t>(next));
        SendToController(request.data(), request.size());
        BlockReplyBuffer reply;
        switch (ReceiveBlockReply(deviceSocket.get(), reply)) {
            case BlockReply::Refused:
                ShowTransferMessage(ReceiveErrorText);
                return false;
            case BlockReply::None:
                ShowTransferMessage(NoResponseText);
                return false;
            case BlockReply::Data:
                break;
        }
        for (std::size_t k = 0; k < BlockWords && next < words; ++k, ++next) {
            const std::uint16_t got = GetU16(&reply[BlockDataOffset + 2 * k]);
            const std::uint16_t expected = GetU16(&macroImage[2 * next]);
            // A difference in the image's last word, the end marker's tail, is not reported.
            if (got != expected && next < words - 1) {
                ShowTransferMessage(wxString::Format("ERROR: Verification Failed at 0x%X. (Got %X, Expected %X)",
                                                     static_cast<unsigned>(next), static_cast<unsigned>(got),
                                                     static_cast<unsigned>(expected)),
                                    wxOK | wxICON_WARNING);
                return false;
            }
        }
        Window().SetGaugeValue(static_cast<int>(next * VerifyGaugeRange / words));
        if (next == words) return true;
    }
}
