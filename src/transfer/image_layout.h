#pragma once
// Where things sit in a macro image: the loaded file's bytes, 0xFF, a pad
// to an even offset, the optional compressed source between its start
// marker and its length, and the end marker, padded to an even length.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

constexpr std::size_t MarkerSize = 8;
constexpr char SourceStartMarker[] = "Z1pSt@Rt";
constexpr char ImageEndMarker[] = "M@Cr0EnD";
// The pad after the file's 0xFF. Anything but 0xFF: the image then tells by
// its last byte before the source block or end marker whether a pad follows
// the 0xFF, so an upload gives back the file without either.
constexpr std::uint8_t FilePadByte = 0x00;

// The length of the image of a file of fileSize bytes carrying a compressed
// source of sourceSize bytes (0: no source block).
std::size_t ImageLengthFor(std::size_t fileSize, std::size_t sourceSize);

// Writes the layout after the file's bytes, already at the start of image,
// and returns the image length. The caller has checked that it fits.
std::size_t LayOutImage(std::uint8_t* image, std::size_t fileSize, const std::vector<std::uint8_t>& compressedSource);

std::optional<std::size_t> FindBytes(const std::uint8_t* data, std::size_t size, const char* text,
                                     std::size_t textSize, std::size_t from);

// The offset of the first occurrence of the text (without its terminating
// zero) in data[from, size).
template <std::size_t N>
std::optional<std::size_t> FindText(const std::uint8_t* data, std::size_t size, const char (&text)[N],
                                    std::size_t from = 0) {
    return FindBytes(data, size, text, N - 1, from);
}
