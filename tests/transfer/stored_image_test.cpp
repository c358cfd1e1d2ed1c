// The compression of a macro's source, and the rules that take an image
// read back from the controller apart.
#include <cstring>

#include <wx/mstream.h>
#include <wx/zstream.h>

#include "link/byte_order.h"
#include "transfer/image_layout.h"
#include "transfer/macro_image.h"
#include "transfer/stored_image.h"
#include "transfer_fixture.h"

namespace {

Bytes Compressed(const Bytes& source) {
    Bytes compressed;
    EXPECT_TRUE(CompressSource(source.data(), source.size(), compressed));
    return compressed;
}

Bytes Gzipped(const Bytes& source) {
    wxMemoryOutputStream memory;
    {
        wxZlibOutputStream gzip(memory, wxZ_DEFAULT_COMPRESSION, wxZLIB_GZIP);
        gzip.Write(source.data(), source.size());
        gzip.Close();
    }
    Bytes bytes(memory.GetLength());
    memory.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

TEST(SourceCompression, RoundTripsZlibAndReadsGzip) {
    const Bytes source = TextBytes("void Macro(void) {\n    for (;;) Wait(10);\n}\n");
    const Bytes compressed = Compressed(source);
    ASSERT_GE(compressed.size(), 6u);
    EXPECT_EQ(compressed[0], 0x78) << "a zlib header";
    for (const Bytes& stream : {compressed, Gzipped(source)}) {
        Bytes inflated;
        EXPECT_TRUE(DecompressSource(stream.data(), stream.size(), inflated));
        EXPECT_EQ(inflated, source);
    }
}

TEST(SourceCompression, TellsDamagedShortAndOversizedStreams) {
    const Bytes source(5000, 'x');
    Bytes damaged = Compressed(source);
    damaged[damaged.size() / 2] ^= 0xFF;
    const Bytes whole = Compressed(source);
    const Bytes cut(whole.begin(), whole.end() - 6);
    const Bytes garbage = TextBytes("not a zlib stream at all");
    const Bytes oversized = Compressed(Bytes(MacroImageSize + 1, 'y'));
    const Bytes exactlyFull = Compressed(Bytes(MacroImageSize, 'y'));
    for (const Bytes& stream : {damaged, cut, garbage, oversized}) {
        Bytes inflated;
        EXPECT_FALSE(DecompressSource(stream.data(), stream.size(), inflated));
        EXPECT_LE(inflated.size(), MacroImageSize);
    }
    Bytes inflated;
    EXPECT_TRUE(DecompressSource(exactlyFull.data(), exactlyFull.size(), inflated));
    EXPECT_EQ(inflated.size(), MacroImageSize);
}

// An image read back: compiled bytes, 0xFF, then optionally a source block
// holding the stream with the stated length, then the end marker.
Bytes StoredImage(const Bytes& compiled, const Bytes* stream, std::uint32_t statedLength) {
    Bytes image = compiled;
    image.push_back(0xFF);
    if (image.size() % 2) image.push_back(0xFF);
    if (stream) {
        const Bytes head = TextBytes("Z1pSt@Rt");
        image.insert(image.end(), head.begin(), head.end());
        image.resize(image.size() + 4);
        PutU32(&image[image.size() - 4], statedLength);
        image.insert(image.end(), stream->begin(), stream->end());
    }
    const Bytes end = TextBytes("M@Cr0EnD");
    image.insert(image.end(), end.begin(), end.end());
    return image;
}

StoredImageContent ReadBack(const Bytes& image) {
    const std::optional<std::size_t> end = FindText(image.data(), image.size(), ImageEndMarker);
    EXPECT_TRUE(end.has_value());
    return ReadStoredImage(image.data(), end.value_or(0));
}

TEST(StoredImage, TakesImagesApart) {
    using Kind = StoredImageContent::Kind;
    const Bytes compiled = TextBytes("\x10\x20\x30");
    const Bytes source = TextBytes("int counter;\n");
    const Bytes stream = Compressed(source);
    const auto length = static_cast<std::uint32_t>(stream.size());

    const StoredImageContent plain = ReadBack(StoredImage(compiled, nullptr, 0));
    EXPECT_EQ(plain.kind, Kind::Compiled);
    EXPECT_EQ(plain.bytes, TextBytes("\x10\x20\x30\xFF"));

    const StoredImageContent carried = ReadBack(StoredImage(compiled, &stream, length));
    EXPECT_EQ(carried.kind, Kind::Source);
    EXPECT_EQ(carried.bytes, source);

    const Bytes startsWithEnd = TextBytes("M@Cr0EnDZ1pSt@Rt");
    EXPECT_EQ(ReadBack(startsWithEnd).kind, Kind::Empty);
    Bytes oneByteBefore = startsWithEnd;
    oneByteBefore.insert(oneByteBefore.begin(), 0xAA);
    EXPECT_EQ(ReadBack(oneByteBefore).kind, Kind::Empty);
}

TEST(StoredImage, CallsUnreadableSourceBlocksDamaged) {
    const Bytes stream = Compressed(TextBytes("int counter;\n"));
    const auto length = static_cast<std::uint32_t>(stream.size());
    const Bytes garbage(stream.size(), 0x55);
    const Bytes images[] = {
        StoredImage({1}, &stream, length + 1),   // runs into the end marker
        StoredImage({1}, &stream, 0xFFFFFFF0u),  // runs far past everything
        StoredImage({1}, &garbage, length),      // does not inflate
        TextBytes("\x01\xFFZ1pSt@Rt\x05\x06M@Cr0EnD"),  // no room even for the length
    };
    for (const Bytes& image : images) {
        const StoredImageContent content = ReadBack(image);
        EXPECT_EQ(content.kind, StoredImageContent::Kind::DamagedSource);
        EXPECT_TRUE(content.bytes.empty());
    }
}

}  // namespace
