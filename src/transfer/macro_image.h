#pragma once
// The macro image a download sends and a verification compares, the file
// it was loaded from, and the compression of the C source an image carries.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <wx/datetime.h>
#include <wx/filename.h>
#include <wx/string.h>

#include "seam/outcome.h"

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

// What a build of a C source gave: the image file's path, or an empty path
// and the failed build's outcome (the build has told the user why).
struct BuiltImage {
    wxString path;
    Outcome outcome;
};
using CSourceBuild = std::function<BuiltImage(const wxFileName& source)>;

// Reads the macro file into the image and shows it in the program box; a C
// source is built first and carried in the image's source block. Anything but
// Done comes after telling the user why nothing was loaded.
Outcome LoadImageFile(MacroImage& image, const std::string& path, const CSourceBuild& build);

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
