// The image the loader lays out and the upload takes apart. Properties: any
// file and source laid out come back as they were (the file without the
// loader's 0xFF and pad byte, the source byte for byte); any bytes read back
// are taken apart into a prefix of themselves and a source that is one whole
// zlib stream of at most the buffer's size.
#include <algorithm>

#include <fuzzer/FuzzedDataProvider.h>

#include "fuzz_check.h"
#include "transfer/image_layout.h"
#include "transfer/macro_image.h"
#include "transfer/stored_image.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

bool Holds(const Bytes& bytes, const char (&text)[MarkerSize + 1]) {
    return FindText(bytes.data(), bytes.size(), text).has_value();
}

void LaidOutComesBack(const Bytes& file, const Bytes& source) {
    Bytes compressed;
    if (!source.empty()) FUZZ_CHECK(CompressSource(source.data(), source.size(), compressed));
    if (file.empty() || ImageLengthFor(file.size(), compressed.size()) > MacroImageSize) return;
    Bytes image(MacroImageSize);
    std::copy(file.begin(), file.end(), image.begin());
    const std::size_t length = LayOutImage(image.data(), file.size(), compressed);
    FUZZ_CHECK(length % 2 == 0 && length == ImageLengthFor(file.size(), compressed.size()));
    // The end marker closes the image, as the controller's size tells the upload.
    const std::size_t closing = FindText(image.data(), length, ImageEndMarker, length - MarkerSize - 1).value_or(0);
    FUZZ_CHECK(closing + MarkerSize == length || closing + MarkerSize + 1 == length);
    const StoredImageContent content = ReadStoredImage(image.data(), closing);
    // A start marker inside the file is data the reading may take for a block.
    if (Holds(file, SourceStartMarker)) return;
    FUZZ_CHECK(content.kind == (source.empty() ? StoredImageContent::Kind::Compiled : StoredImageContent::Kind::Source));
    FUZZ_CHECK(content.fileLength == file.size());
    FUZZ_CHECK(content.source == source);
}

void ReadBackIsTakenApartSafely(const Bytes& image) {
    const StoredImageContent content = ReadStoredImage(image.data(), image.size());
    FUZZ_CHECK(content.fileLength <= image.size());
    FUZZ_CHECK(content.source.size() <= MacroImageSize);
    if (content.kind != StoredImageContent::Kind::Source) FUZZ_CHECK(content.source.empty());
    if (content.kind == StoredImageContent::Kind::Source) {
        // The source compresses and inflates back to itself.
        Bytes again, inflated;
        FUZZ_CHECK(CompressSource(content.source.data(), content.source.size(), again));
        FUZZ_CHECK(DecompressSource(again.data(), again.size(), inflated) && inflated == content.source);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    if (input.ConsumeBool()) {
        const Bytes file = input.ConsumeBytes<std::uint8_t>(input.ConsumeIntegralInRange<std::size_t>(0, size));
        LaidOutComesBack(file, input.ConsumeRemainingBytes<std::uint8_t>());
    } else {
        ReadBackIsTakenApartSafely(input.ConsumeRemainingBytes<std::uint8_t>());
    }
    return 0;
}
