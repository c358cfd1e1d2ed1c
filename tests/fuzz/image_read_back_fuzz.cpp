// The upload's reading of the stored image, against a controller that loses,
// delays, duplicates and refuses replies as the input says, names the offset
// in its replies or not, and reports any size. Property: an image the reading
// accepts is exactly the controller's data up to a real end marker, where the
// size rules put it; no fault of the line makes wrong data look certain
// (with a controller that names no offsets: unless a stale reply stood in for
// a lost one, which looks the same as the right one).
#include "scripted_controller.h"
#include "transfer/image_layout.h"
#include "transfer/image_read_back.h"
#include "transfer/macro_image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const bool namesOffset = input.ConsumeBool();
    const std::optional<std::uint32_t> statusWords =
        input.ConsumeBool() ? std::optional<std::uint32_t>(input.ConsumeIntegralInRange<std::uint32_t>(1, 0xFFFE))
                            : std::nullopt;
    // The stored image: bytes, then an end marker unless the input says not.
    Bytes stored = input.ConsumeBytes<std::uint8_t>(input.ConsumeIntegralInRange<std::size_t>(0, 3000));
    if (input.ConsumeBool()) stored.insert(stored.end(), ImageEndMarker, ImageEndMarker + MarkerSize);
    if (input.ConsumeBool()) stored.push_back(0xFF);
    const std::uint32_t reportedWords = input.ConsumeBool() ? static_cast<std::uint32_t>((stored.size() + 1) / 2)
                                                            : input.ConsumeIntegral<std::uint32_t>();
    ScriptedController controller(input, stored, reportedWords, namesOffset);
    BlockReader reader(controller);
    SilentWindow window;
    const ImageReadBack image = ReadCertainImage(window, reader, statusWords);
    if (image.outcome != ImageReadBack::Outcome::Complete) return 0;
    // A stale reply standing in for one that was lost looks exactly like the
    // right one when replies do not name their offset: no reading can tell.
    if (!namesOffset && controller.lostReply && controller.staleReply) return 0;

    const std::size_t end = image.endMarker;
    FUZZ_CHECK(image.bytes.size() == end);
    for (std::size_t at = 0; at < end; ++at) FUZZ_CHECK(image.bytes[at] == controller.Served(at));
    for (std::size_t k = 0; k < MarkerSize; ++k)
        FUZZ_CHECK(controller.Served(end + k) == static_cast<std::uint8_t>(ImageEndMarker[k]));
    // The size rules (as the upload gives them: a status size, else the
    // block replies' size): the controller's size puts the end marker at the image's
    // end; without a size, the first end marker ends the image.
    const std::uint32_t words = statusWords.value_or(reportedWords);
    if (words != 0 && 2 * std::size_t{words} <= MacroImageSize) {
        FUZZ_CHECK(end + MarkerSize == 2 * std::size_t{words} || end + MarkerSize + 1 == 2 * std::size_t{words});
    } else {
        for (std::size_t at = 0; at < end; ++at) {
            bool marker = true;
            for (std::size_t k = 0; k < MarkerSize && marker; ++k)
                marker = controller.Served(at + k) == static_cast<std::uint8_t>(ImageEndMarker[k]);
            FUZZ_CHECK(!marker);
        }
    }
    return 0;
}
