#pragma once
// The macro image a download sends and a verification compares, the file
// it was loaded from, and the compression of the C source an image carries.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <wx/datetime.h>
#include <wx/filename.h>
#include <wx/string.h>


// 128 KiB of macro plus room for the markers, the length and padding.
constexpr std::size_t MacroImageSize = 131122;

// One controller's image: each session holds one.
struct MacroImage {
    std::array<std::uint8_t, MacroImageSize> bytes{};
    std::size_t length = 0;  // valid bytes; 0 while no image is loaded
    // The file most recently loaded and its modification time when it was
    // loaded; the downloaded-file watch offers a reload when the file changes.
    std::string filePath;
    // Julian day 0: earlier than the time of any file, so the watch sees no change before a load.
    wxDateTime fileTime{0.0};
};

// The image of the window's connected controller, under the names the
// window and its watch have always used.
extern MacroImage macroImage;
extern std::size_t& macroImageLength;
extern std::string& downloadedFilePath;
extern wxDateTime& downloadedFileTime;

// A file's modification time; the invalid time when it cannot be read.
wxDateTime ModificationTime(const wxString& path);

// Compresses the input as one zlib stream at the default level; false (and
// output empty) when the compressor did not take all of it.
bool CompressSource(const std::uint8_t* input, std::size_t count, std::vector<std::uint8_t>& output);

// Inflates one zlib or gzip stream, at most MacroImageSize bytes of it, into
// output. False when the stream is damaged, cut short, followed by other
// bytes or inflates to more than that; output then holds what could be
// inflated.
bool DecompressSource(const std::uint8_t* input, std::size_t count, std::vector<std::uint8_t>& output);
