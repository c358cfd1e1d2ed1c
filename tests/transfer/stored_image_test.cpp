// The compression of a macro's source, and the rules that take an image
// read back from the controller apart.
#include <algorithm>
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

// An image read back: compiled bytes, 0xFF, the pad of the given value,
// then optionally a source block holding the stream with the stated length,
// then the end marker.
Bytes StoredImage(const Bytes& compiled, const Bytes* stream, std::uint32_t statedLength, std::uint8_t pad = 0x00) {
    Bytes image = compiled;
    image.push_back(0xFF);
    if (image.size() % 2) image.push_back(pad);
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

// What an upload takes from an image: its kind, the file and the source.
struct TakenApart {
    StoredImageContent::Kind kind;
    Bytes file;
    Bytes source;
};

// Reads the image closed by its last end marker, as the controller's size gives it.
TakenApart ReadBack(const Bytes& image) {
    EXPECT_GE(image.size(), MarkerSize);
    const StoredImageContent content = ReadStoredImage(image.data(), image.size() - MarkerSize);
    EXPECT_LE(content.fileLength, image.size() - MarkerSize);
    const std::size_t fileLength = std::min(content.fileLength, image.size());
    return {content.kind, Bytes(image.begin(), image.begin() + static_cast<std::ptrdiff_t>(fileLength)), content.source};
}

// The image the loader lays out for the file and its compressed source.
Bytes LaidOut(const Bytes& file, const Bytes& compressedSource) {
    Bytes image(ImageLengthFor(file.size(), compressedSource.size()));
    std::copy(file.begin(), file.end(), image.begin());
    image.resize(LayOutImage(image.data(), file.size(), compressedSource));
    // Up to, not including, the end marker.
    const std::optional<std::size_t> end = FindText(image.data(), image.size(), ImageEndMarker, image.size() - 9);
    EXPECT_TRUE(end.has_value());
    image.resize(end.value_or(0) + MarkerSize);
    return image;
}

struct LaidOutFileCase {
    const char* name;
    Bytes file;
    bool withSource;
};

// What the loader lays out comes back as it was downloaded: the file without
// the 0xFF and pad byte, and the source.
TEST(StoredImage, GivesBackTheDownloadedFileAndItsSource) {
    using Kind = StoredImageContent::Kind;
    const Bytes source = TextBytes("int counter;\nvoid Macro(void) { counter++; }\n");
    Bytes withStartMarker(40, 0x3C);
    const Bytes startMarker = TextBytes("Z1pSt@Rt\x04");
    std::copy(startMarker.begin(), startMarker.end(), withStartMarker.begin() + 10);
    const LaidOutFileCase cases[] = {
        {"odd length", TextBytes("\x10\x20\x30"), false},
        {"even length", TextBytes("\x10\x20\x30\x40"), false},
        {"odd, ending in 0xFF", TextBytes("\x10\x20\xFF"), false},
        {"even, ending in 0xFF", TextBytes("\x10\xFF\xFF\xFF"), false},
        {"one byte 0xFF", TextBytes("\xFF"), false},
        {"even, ending in 0x00", TextBytes("\x10\x00"), false},
        {"odd, with source", TextBytes("\x27\xBD\xFF"), true},
        {"even, ending in 0xFF, with source", TextBytes("\x27\xBD\xFF\xFF"), true},
        {"start marker in the compiled bytes", withStartMarker, false},
        {"start marker in the compiled bytes, with source", withStartMarker, true},
    };
    for (const LaidOutFileCase& laidOut : cases) {
        SCOPED_TRACE(laidOut.name);
        const TakenApart content = ReadBack(LaidOut(laidOut.file, laidOut.withSource ? Compressed(source) : Bytes{}));
        EXPECT_EQ(content.kind, laidOut.withSource ? Kind::Source : Kind::Compiled);
        EXPECT_EQ(content.file, laidOut.file);
        EXPECT_EQ(content.source, laidOut.withSource ? source : Bytes{});
    }
}

// Another loader may pad with 0xFF: a file of even length then comes back
// with one 0xFF more, and any other pad value reads as this loader's.
TEST(StoredImage, ReadsThePadOfAnotherLoader) {
    const Bytes even = TextBytes("\x10\x20");
    EXPECT_EQ(ReadBack(StoredImage(even, nullptr, 0, 0xFF)).file, TextBytes("\x10\x20\xFF"));
    EXPECT_EQ(ReadBack(StoredImage(even, nullptr, 0, 0x5A)).file, even);
    // Bytes that do not end as a laid-out file are kept whole.
    EXPECT_EQ(ReadBack(TextBytes("\x10\x20\x30\x40M@Cr0EnD")).file, TextBytes("\x10\x20\x30\x40"));
}

TEST(StoredImage, ImagesStartingWithTheEndMarkerAreEmpty) {
    const Bytes startsWithEnd = TextBytes("M@Cr0EnDZ1pSt@Rt");
    EXPECT_EQ(ReadStoredImage(startsWithEnd.data(), 0).kind, StoredImageContent::Kind::Empty);
    Bytes oneByteBefore = startsWithEnd;
    oneByteBefore.insert(oneByteBefore.begin(), 0xAA);
    EXPECT_EQ(ReadStoredImage(oneByteBefore.data(), 1).kind, StoredImageContent::Kind::Empty);
}

// A source of one byte more than an upload takes in, laid out by another loader.
TEST(StoredImage, CallsASourceTooLargeToTakeInOversized) {
    const Bytes stream = Compressed(Bytes(MacroImageSize + 1, 'x'));
    const TakenApart content = ReadBack(StoredImage({1}, &stream, static_cast<std::uint32_t>(stream.size())));
    EXPECT_EQ(content.kind, StoredImageContent::Kind::OversizedSource);
    EXPECT_TRUE(content.source.empty());
}

TEST(StoredImage, CallsUnreadableSourceBlocksDamaged) {
    const Bytes stream = Compressed(TextBytes("int counter;\n"));
    const auto length = static_cast<std::uint32_t>(stream.size());
    Bytes garbage(stream.size(), 0x55);
    garbage.back() = 0x21;  // not the end of a laid-out file
    Bytes trailing = stream;
    trailing.push_back(0x21);  // one stream and a byte more
    const Bytes images[] = {
        StoredImage({1}, &stream, length + 1),   // runs into the end marker
        StoredImage({1}, &stream, 0xFFFFFFF0u),  // runs far past everything
        StoredImage({1}, &garbage, length),      // does not inflate
        StoredImage({1}, &trailing, length + 1),  // the stream ends before the block does
        TextBytes("\x01\xFFZ1pSt@Rt\x05\x06M@Cr0EnD"),  // no room even for the length
    };
    for (const Bytes& image : images) {
        const TakenApart content = ReadBack(image);
        EXPECT_EQ(content.kind, StoredImageContent::Kind::DamagedSource);
        EXPECT_TRUE(content.file.empty());
        EXPECT_TRUE(content.source.empty());
    }
}

}  // namespace
