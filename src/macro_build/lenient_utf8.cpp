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

}  // namespace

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
