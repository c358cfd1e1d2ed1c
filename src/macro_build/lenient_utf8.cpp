#include "macro_build/lenient_utf8.h"

namespace {

// The length a lead byte announces; 0 for a byte that cannot start a character.
std::size_t SequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

std::size_t WholeCharactersEnd(const std::string& bytes, std::size_t from) {
    // A character is at most four bytes: its lead is among the last three.
    for (std::size_t back = 1; back <= 3 && back <= bytes.size() - from; ++back) {
        const std::size_t lead = bytes.size() - back;
        const auto byte = static_cast<unsigned char>(bytes[lead]);
        if (IsContinuation(byte)) continue;
        return SequenceLength(byte) > back ? lead : bytes.size();
    }
    return bytes.size();
}

wxString DecodeUtf8Leniently(const std::string& bytes) {
    const wxString whole = wxString::FromUTF8(bytes.data(), bytes.size());
    if (!whole.empty() || bytes.empty()) return whole;

    wxString text;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        const std::size_t length = SequenceLength(static_cast<unsigned char>(bytes[pos]));
        const wxString character =
            length > 0 && pos + length <= bytes.size() ? wxString::FromUTF8(bytes.data() + pos, length) : wxString();
        if (character.empty()) {
            text += wxUniChar(0xFFFD);
            ++pos;
        } else {
            text += character;
            pos += length;
        }
    }
    return text;
}
