#include "link/byte_order.h"
#include "platform/ipv4_text.h"
#include "transfer/block_read.h"
#include "transfer/macro_image.h"
#include "transfer/transfer_message.h"
#include "transfer/verify.h"

namespace {

constexpr int VerifyGaugeRange = 21000;

enum class PassResult { Match, Mismatch, Refused, NoReply };

// One comparison of the controller's copy with the loaded image, block by block.
PassResult ComparePass(BlockReader& reader, std::size_t words, Mismatch& mismatch) {
    Window().SetGaugeValue(0);
    Window().SetGaugeRange(VerifyGaugeRange, ProgressPass::Verify);
    reader.StartReading();
    std::size_t next = 0;
    for (;;) {
        BlockReplyBuffer reply;
        switch (reader.Read(static_cast<std::uint32_t>(next), reply)) {
            case BlockReply::Refused:
                return PassResult::Refused;
            case BlockReply::None:
                return PassResult::NoReply;
            case BlockReply::Data:
                break;
        }
        for (std::size_t k = 0; k < BlockWords && next < words; ++k, ++next) {
            const std::uint16_t got = GetU16(&reply[BlockDataOffset + 2 * k]);
            const std::uint16_t expected = GetU16(&macroImage[2 * next]);
            // A difference in the image's last word, the end marker's tail, is not reported.
            if (got != expected && next < words - 1) {
                mismatch = {next, got, expected};
                reader.ListenForLateReplies();
                return PassResult::Mismatch;
            }
        }
        Window().SetGaugeValue(static_cast<int>(next * VerifyGaugeRange / words));
        if (next == words) return PassResult::Match;
    }
}

}  // namespace

Outcome VerifyImage(const ControllerConnection& connection) {
    const std::size_t words = macroImageLength / 2;
    SocketLine line(connection.deviceSocket.get(), platform::FormatIpv4(connection.ipAddress));
    BlockReader reader(line);
    Mismatch mismatch;
    PassResult result = ComparePass(reader, words, mismatch);
    // A late or duplicated reply may have stood in for the next block: a
    // mismatch in a doubtful reading counts only when a second comparison
    // finds it too.
    if (result == PassResult::Mismatch && !reader.Certain()) result = ComparePass(reader, words, mismatch);
    switch (result) {
        case PassResult::Match:
            return {};
        case PassResult::Refused:
            return EndWith({OutcomeKind::Refused, ReceiveErrorText});
        case PassResult::NoReply:
            return EndWith({OutcomeKind::NoResponse, NoResponseText});
        case PassResult::Mismatch:
            break;
    }
    const wxString text =
        wxString::Format("ERROR: Verification Failed at 0x%X. (Got %X, Expected %X)", static_cast<unsigned>(mismatch.word),
                         static_cast<unsigned>(mismatch.got), static_cast<unsigned>(mismatch.expected));
    return EndWith(Outcome::MismatchAt(mismatch, text), wxOK | wxICON_WARNING);
}
