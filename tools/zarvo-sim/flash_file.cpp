#include "flash_file.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "link/byte_order.h"
#include "platform/whole_file.h"

namespace {

// Layout: tag, then kind, file time, autorun, word count as 32-bit
// little-endian values, then the words.
constexpr char FlashTag[] = "ZSIMFLASH1";
constexpr std::size_t TagSize = sizeof FlashTag - 1;
constexpr std::size_t HeadSize = TagSize + 16;

}  // namespace

StoredMacro ReadFlashFile(const std::string& path) {
    StoredMacro macro;
    if (path.empty()) return macro;
    std::ifstream file(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    if (bytes.size() < HeadSize || !std::equal(FlashTag, FlashTag + TagSize, bytes.begin())) return macro;
    const std::uint8_t* head = &bytes[TagSize];
    const std::uint32_t wordCount = GetU32(head + 12);
    if (bytes.size() != HeadSize + 2ull * wordCount) return macro;
    macro.kind = GetU32(head);
    macro.fileTime = GetU32(head + 4);
    macro.autorun = GetU32(head + 8) != 0;
    for (std::size_t word = 0; word < wordCount; ++word) macro.words.push_back(GetU16(&bytes[HeadSize + 2 * word]));
    return macro;
}

bool WriteFlashFile(const std::string& path, const StoredMacro& macro, std::string& error) {
    std::vector<std::uint8_t> bytes(HeadSize + 2 * macro.words.size());
    std::copy(FlashTag, FlashTag + TagSize, bytes.begin());
    std::uint8_t* head = &bytes[TagSize];
    PutU32(head, macro.kind);
    PutU32(head + 4, macro.fileTime);
    PutU32(head + 8, macro.autorun ? 1 : 0);
    PutU32(head + 12, static_cast<std::uint32_t>(macro.words.size()));
    for (std::size_t word = 0; word < macro.words.size(); ++word) PutU16(&bytes[HeadSize + 2 * word], macro.words[word]);

    // Written whole aside and moved over the old file, so neither a crash nor a full disk leaves half a macro.
    const platform::FileWriteOutcome written =
        platform::WriteWholeFile(path, std::string(bytes.begin(), bytes.end()));
    if (!written.Done()) error = "cannot write " + path + ": " + written.reason;
    return written.Done();
}
