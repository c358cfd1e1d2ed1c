#include <wx/log.h>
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
    // The zlib stream logs bad data as errors, which the window would show as boxes.
    wxLogNull quiet;
    wxMemoryInputStream memory(input, count);
    wxZlibInputStream zlib(memory, wxZLIB_AUTO);
    output.resize(MacroImageSize);
    zlib.Read(output.data(), output.size());
    output.resize(zlib.LastRead());
    if (output.size() < MacroImageSize) return zlib.GetLastError() == wxSTREAM_EOF;
    // A full buffer is only the whole source when the stream ends right there.
    std::uint8_t beyond = 0;
    return zlib.Read(&beyond, 1).LastRead() == 0 && zlib.GetLastError() == wxSTREAM_EOF;
}
