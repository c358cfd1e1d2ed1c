/*
 * Checks the controller's macro against an image in memory, block by block. VerifyImage sets up
 * the socket line and the reader, lets CompareWithImage walk the image, and turns its result into
 * an Outcome shown in a message box unless the image matched. The walk stops at the first failed
 * read or confirmed difference.
 */
#include "transfer/verify.h"

#include <algorithm>
#include <optional>

#include "link/byte_order.h"
#include "platform/ipv4_text.h"
#include "transfer/macro_image.h"
#include "transfer/transfer_message.h"

namespace {

constexpr int VerifyGaugeRange = 21000;

// The first word of the block at first that differs from the image.
std::optional<Mismatch> FirstDifference(const ReadBlockReply& reply, const MacroImage& image, std::size_t first,
                                        std::size_t words) {
    // The second condition keeps a last, partly filled block from being compared beyond the
    // image's words.
    for (std::size_t k = 0; k < BlockWords && first + k < words; ++k) {
        const std::size_t word = first + k;
        const std::uint16_t got = reply.words[k];
        const std::uint16_t expected = GetU16(&image.bytes[2 * word]);
        // A difference in the final word, index words - 1, is not reported: with 10 words, only
        // words 0 to 8 can give a mismatch.
        if (got != expected && word < words - 1) return Mismatch{word, got, expected};
    }
    return std::nullopt;
}

// The result of a read that brought no block.
ImageComparison::Result Failed(BlockReply reply) {
    return reply == BlockReply::Refused ? ImageComparison::Result::Refused : ImageComparison::Result::NoReply;
}

}  // namespace

ImageComparison CompareWithImage(WindowSeam& window, BlockReader& reader, const MacroImage& image, std::size_t words) {
    window.SetGaugeValue(0);
    window.SetGaugeRange(VerifyGaugeRange, ProgressPass::Verify);
    reader.StartReading();
    for (std::size_t first = 0; first < words; first += BlockWords) {
        // The offset counts words, not bytes; the image's byte position is twice as large.
        const auto offset = static_cast<std::uint32_t>(first);
        ReadBlockReply reply;
        BlockReply read = reader.Read(offset, reply);
        if (read != BlockReply::Data) return {Failed(read), {}};
        std::optional<Mismatch> differs = FirstDifference(reply, image, first, words);
        if (differs) {
            // One differing block is not yet a mismatch: once the line is quiet the block is read
            // again, and only the second reply decides. The mismatch returned therefore holds the
            // words of that second read.
            reader.AwaitQuietLine();
            read = reader.Read(offset, reply);
            if (read != BlockReply::Data) return {Failed(read), {}};
            differs = FirstDifference(reply, image, first, words);
        }
        if (differs) return {ImageComparison::Result::Mismatch, *differs};
        const std::size_t compared = std::min(first + BlockWords, words);
        // Scaled to the gauge's range: 500 of 1000 words sets 10500. With zero words the loop
        // never runs, so there is no division by zero.
        window.SetGaugeValue(static_cast<int>(compared * VerifyGaugeRange / words));
    }
    return {ImageComparison::Result::Match, {}};
}

Outcome VerifyImage(const ControllerConnection& connection, const MacroImage& image) {
    SocketLine line(connection.deviceSocket.get(), platform::FormatIpv4(connection.ipAddress));
    BlockReader reader(line);
    // Length is in bytes and the comparison in words, so an odd last byte is left out.
    const ImageComparison comparison = CompareWithImage(connection.window, reader, image, image.length / 2);
    switch (comparison.result) {
        case ImageComparison::Result::Match:
            return {};
        case ImageComparison::Result::Refused:
            return EndWith(connection.window, {OutcomeKind::Refused, ReceiveErrorText});
        case ImageComparison::Result::NoReply:
            return EndWith(connection.window, {OutcomeKind::NoResponse, NoResponseText});
        case ImageComparison::Result::Mismatch:
            break;
    }
    const Mismatch& mismatch = comparison.mismatch;
    // The position shown is a word index, in hexadecimal like both values.
    const wxString text =
        wxString::Format("ERROR: Verification Failed at 0x%X. (Got %X, Expected %X)", static_cast<unsigned>(mismatch.word),
                         static_cast<unsigned>(mismatch.got), static_cast<unsigned>(mismatch.expected));
    return EndWith(connection.window, Outcome::MismatchAt(mismatch, text), wxOK | wxICON_WARNING);
}
