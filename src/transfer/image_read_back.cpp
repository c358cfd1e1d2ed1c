#include "transfer/image_read_back.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "link/byte_order.h"
#include "platform/ipv4_text.h"
#include "seam/window_seam.h"
#include "transfer/image_layout.h"
#include "transfer/macro_image.h"

namespace {

constexpr std::uint32_t UploadGaugeRange = 21000;
constexpr std::size_t MaxReadings = 3;
// The status reply's size field saturates: at this value it no longer tells the size.
constexpr std::uint32_t StatusSizeCap = 0xFFFF;

// Whether blocks taken for their neighbours could have given this outcome;
// a refusal or a silence is the controller's own.
bool ShiftedDataMayExplain(ImageReadBack::Outcome outcome) {
    return outcome != ImageReadBack::Outcome::Refused && outcome != ImageReadBack::Outcome::NoReply;
}

// Where the end marker of an image of the length must start: images are
// padded to an even length, so the marker ends at the last byte or the one
// before it.
std::optional<std::size_t> ClosingMarker(const std::vector<std::uint8_t>& data, std::size_t imageLength) {
    for (const std::size_t tail : {MarkerSize, MarkerSize + 1}) {
        if (imageLength < tail) continue;
        const std::size_t at = imageLength - tail;
        if (FindText(data.data(), at + MarkerSize, ImageEndMarker, at)) return at;
    }
    return std::nullopt;
}

}  // namespace

ImageReadBack ReadImageBack(WindowSeam& window, BlockReader& reader, std::optional<std::uint32_t> expectedWords) {
    reader.StartReading();
    ImageReadBack result;
    std::vector<std::uint8_t>& received = result.bytes;
    received.assign(MacroImageSize, 0);
    window.SetGaugeValue(0);
    window.SetGaugeRange(static_cast<int>(UploadGaugeRange), ProgressPass::Upload);
    // The image's length in bytes when the controller says it and it fits.
    std::optional<std::size_t> imageLength;
    std::optional<std::size_t> endMarker;
    for (std::uint32_t block = 0;; ++block) {
        const std::size_t at = block * BlockDataSize;
        if (at >= received.size()) {
            result.outcome = ImageReadBack::Outcome::NoEndMarker;
            return result;
        }
        const std::uint32_t wordOffset = block * static_cast<std::uint32_t>(BlockWords);
        ReadBlockReply reply;
        switch (reader.Read(wordOffset, reply)) {
            case BlockReply::Refused:
                result.outcome = ImageReadBack::Outcome::Refused;
                return result;
            case BlockReply::None:
                result.outcome = ImageReadBack::Outcome::NoReply;
                return result;
            case BlockReply::Data:
                break;
        }
        const std::uint32_t storedWords = reply.storedWords;
        if (block == 0) {
            // The status reply's size first; the block reply's own word when the status had none to give.
            const std::uint32_t words = expectedWords.value_or(storedWords);
            if (words != 0 && 2 * std::size_t{words} <= received.size()) imageLength = 2 * std::size_t{words};
        }
        // The buffer holds 256 blocks and the 50 bytes by which a full image can pass them.
        const std::size_t taken = std::min(BlockDataSize, received.size() - at);
        std::array<std::uint8_t, BlockDataSize> data;
        for (std::size_t k = 0; k < BlockWords; ++k) PutU16(&data[2 * k], reply.words[k]);
        std::memcpy(&received[at], data.data(), taken);
        if (imageLength) {
            if (at + taken >= *imageLength) endMarker = ClosingMarker(received, *imageLength);
        } else {
            // A marker may start in the previous block.
            const std::size_t searchFrom = at >= MarkerSize - 1 ? at - (MarkerSize - 1) : 0;
            endMarker = FindText(received.data(), at + taken, ImageEndMarker, searchFrom);
        }
        const bool last = endMarker || (imageLength && at + taken >= *imageLength);
        const std::uint32_t wordsDone = endMarker ? wordOffset : wordOffset + static_cast<std::uint32_t>(BlockWords);
        // A controller that reports no length leaves the gauge where it is.
        if (storedWords != 0) window.SetGaugeValue(static_cast<int>(wordsDone * UploadGaugeRange / storedWords));
        if (last) break;
    }
    reader.EndReading();
    if (!endMarker) {
        result.outcome = ImageReadBack::Outcome::CutShort;
        return result;
    }
    result.outcome = ImageReadBack::Outcome::Complete;
    result.endMarker = *endMarker;
    received.resize(*endMarker);
    return result;
}

ImageReadBack ReadCertainImage(WindowSeam& window, BlockReader& reader, std::optional<std::uint32_t> expectedWords) {
    ImageReadBack image = ReadImageBack(window, reader, expectedWords);
    for (std::size_t reading = 1; reading < MaxReadings && !reader.Certain() && ShiftedDataMayExplain(image.outcome);
         ++reading) {
        reader.AwaitQuietLine();
        image = ReadImageBack(window, reader, expectedWords);
    }
    if (!reader.Certain() && ShiftedDataMayExplain(image.outcome)) {
        image.outcome = ImageReadBack::Outcome::Uncertain;
        image.bytes.clear();
    }
    return image;
}

ImageReadBack ReadStoredImageBack(const ControllerConnection& connection, const ControllerStatus& status) {
    std::optional<std::uint32_t> statusWords;
    if (status.statusReplies > 0 && status.macroWords != 0 && status.macroWords < StatusSizeCap)
        statusWords = status.macroWords;
    SocketLine line(connection.deviceSocket.get(), platform::FormatIpv4(connection.ipAddress));
    BlockReader reader(line);
    // A late or duplicated reply may have stood in for the next block: only
    // a reading in which every block is known to be the one asked for counts.
    return ReadCertainImage(connection.window, reader, statusWords);
}
