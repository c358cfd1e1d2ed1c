#include "intel_hex.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <sstream>
#include <stdexcept>

namespace {

constexpr unsigned kData = 0, kEndOfFile = 1, kExtendedLinearAddress = 4;

std::string Record(unsigned type, std::uint16_t offset, const std::string& data) {
    unsigned sum = static_cast<unsigned>(data.size()) + (offset >> 8) + (offset & 0xFF) + type;
    char field[16];
    std::snprintf(field, sizeof field, ":%02X%04X%02X", static_cast<unsigned>(data.size()), offset, type);
    std::string line = field;
    for (char c : data) {
        const unsigned byte = static_cast<unsigned char>(c);
        sum += byte;
        std::snprintf(field, sizeof field, "%02X", byte);
        line += field;
    }
    std::snprintf(field, sizeof field, "%02X\n", (0x100 - (sum & 0xFF)) & 0xFF);
    return line + field;
}

std::string RecordBytes(const std::string& line) {
    if (line.size() < 11 || line[0] != ':' || line.size() % 2 == 0) throw std::runtime_error("bad record: " + line);
    std::string bytes;
    unsigned sum = 0;
    for (std::size_t i = 1; i < line.size(); i += 2) {
        const unsigned byte = static_cast<unsigned>(std::stoul(line.substr(i, 2), nullptr, 16));
        sum += byte;
        bytes.push_back(static_cast<char>(byte));
    }
    if ((sum & 0xFF) != 0 || static_cast<unsigned char>(bytes[0]) + 5u != bytes.size())
        throw std::runtime_error("bad record: " + line);
    return bytes;
}

unsigned Byte(const std::string& bytes, std::size_t index) { return static_cast<unsigned char>(bytes[index]); }

}  // namespace

std::string EncodeIntelHex(const std::vector<HexBlock>& blocks) {
    std::string text;
    for (const HexBlock& block : blocks) {
        const std::string upper = {static_cast<char>(block.address >> 24), static_cast<char>(block.address >> 16)};
        text += Record(kExtendedLinearAddress, 0, upper);
        for (std::size_t at = 0; at < block.bytes.size(); at += 16)
            text += Record(kData, static_cast<std::uint16_t>(block.address + at), block.bytes.substr(at, 16));
    }
    return text + Record(kEndOfFile, 0, "");
}

std::uint32_t LowestHexDataAddress(const std::string& text) {
    std::istringstream lines(text);
    std::string line;
    std::uint32_t upper = 0;
    std::uint32_t lowest = std::numeric_limits<std::uint32_t>::max();
    bool anyData = false;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        const std::string bytes = RecordBytes(line);
        const std::uint32_t offset = Byte(bytes, 1) << 8 | Byte(bytes, 2);
        if (Byte(bytes, 3) == kExtendedLinearAddress) upper = (Byte(bytes, 4) << 8 | Byte(bytes, 5)) << 16;
        if (Byte(bytes, 3) == kData) {
            lowest = std::min(lowest, upper | offset);
            anyData = true;
        }
    }
    if (!anyData) throw std::runtime_error("no data records");
    return lowest;
}
