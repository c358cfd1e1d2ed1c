#include <algorithm>

#include <zlib.h>

#include <wx/mstream.h>
#include <wx/zstream.h>

#include "transfer/macro_image.h"

bool CompressSource(const std::uint8_t* input, std::size_t count, std::vector<std::uint8_t>& output) {
    output.clear();
    wxMemoryOutputStream memory;
    {
        wxZlibOutputStream zlib(memory, wxZ_DEFAULT_COMPRESSION, wxZLIB_ZLIB);
        if (count > 0 && zlib.Write(input, count).LastWrite() != count) return false;
        // Closing flushes the deflate data and writes the Adler-32 trailer.
        if (!zlib.Close()) return false;
    }
    output.resize(memory.GetLength());
    if (memory.CopyTo(output.data(), output.size()) != output.size()) {
        output.clear();
        return false;
    }
    return true;
}

bool DecompressSource(const std::uint8_t* input, std::size_t count, std::vector<std::uint8_t>& output) {
    // zlib itself, not the toolkit's stream: only it tells how much of the
    // input the stream took, and a source block is exactly one stream.
    z_stream stream{};
    // 15 window bits, plus 32: the header tells zlib from gzip.
    if (inflateInit2(&stream, 15 + 32) != Z_OK) return false;
    output.resize(MacroImageSize + 1);
    stream.next_in = const_cast<Bytef*>(input);
    stream.avail_in = static_cast<uInt>(count);
    stream.next_out = output.data();
    // One byte more than a source may have, to tell a source that is too large.
    stream.avail_out = static_cast<uInt>(output.size());
    const int status = count == 0 ? Z_BUF_ERROR : inflate(&stream, Z_FINISH);
    const std::size_t inflated = output.size() - stream.avail_out;
    const bool whole = status == Z_STREAM_END && stream.avail_in == 0 && inflated <= MacroImageSize;
    inflateEnd(&stream);
    output.resize(std::min(inflated, MacroImageSize));
    return whole;
}
