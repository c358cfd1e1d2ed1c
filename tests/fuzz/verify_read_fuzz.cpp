// The verify's comparison of the controller's copy with the loaded image,
// against a controller that loses, delays, duplicates, reorders and refuses
// replies as the input says, and names the offset in its replies or not.
// Property: whatever the line does, a byte-exact copy is never reported as
// differing, and a damaged one never as matching and always at its first
// damaged word (its last word, the end marker's tail, is not compared). A
// stale reply that stood in for one that never came in time looks the same
// as the right one when no reply names its offset, or when no request of
// the block had its answer in time: no reading can tell then.
#include "link/byte_order.h"
#include "scripted_controller.h"
#include "transfer/macro_image.h"
#include "transfer/verify.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const bool namesOffset = input.ConsumeBool();
    const std::size_t words = input.ConsumeIntegralInRange<std::size_t>(1, 1300);
    Bytes image = input.ConsumeBytes<std::uint8_t>(2 * words);
    image.resize(2 * words, 0);  // runs of equal blocks: copies cannot be told by their data
    Bytes stored = image;
    for (int damage = input.ConsumeIntegralInRange<int>(0, 2); damage > 0; --damage) {
        const std::size_t word = input.ConsumeIntegralInRange<std::size_t>(0, words - 1);
        const auto flipped = input.ConsumeIntegralInRange<std::uint16_t>(1, 0xFFFF);
        stored[2 * word] ^= static_cast<std::uint8_t>(flipped);
        stored[2 * word + 1] ^= static_cast<std::uint8_t>(flipped >> 8);
    }
    std::copy(image.begin(), image.end(), macroImage.bytes.begin());
    macroImageLength = image.size();

    ScriptedController controller(input, stored, static_cast<std::uint32_t>(words), namesOffset);
    BlockReader reader(controller);
    SilentWindow window;
    const ImageComparison comparison = CompareWithImage(window, reader, macroImage, words);
    if (comparison.result == ImageComparison::Result::Refused || comparison.result == ImageComparison::Result::NoReply)
        return 0;
    if (!namesOffset && controller.lostReply && controller.staleReply) return 0;
    if (controller.BlockNeverAnsweredInTime()) return 0;

    std::size_t firstDamage = 0;
    while (firstDamage + 1 < words && stored[2 * firstDamage] == image[2 * firstDamage] &&
           stored[2 * firstDamage + 1] == image[2 * firstDamage + 1])
        ++firstDamage;
    if (firstDamage + 1 >= words) {
        FUZZ_CHECK(comparison.result == ImageComparison::Result::Match);
        return 0;
    }
    FUZZ_CHECK(comparison.result == ImageComparison::Result::Mismatch);
    FUZZ_CHECK(comparison.mismatch.word == firstDamage);
    FUZZ_CHECK(comparison.mismatch.got == GetU16(&stored[2 * firstDamage]));
    FUZZ_CHECK(comparison.mismatch.expected == GetU16(&image[2 * firstDamage]));
    return 0;
}
