/*
 * Decides the order of the device list's rows and which of them the filter lets through.
 * DeviceRowBefore compares two rows in the sorted column through CompareDeviceTexts, which
 * compares by value where both texts have one and in natural order where neither has, then settles
 * ties through the other columns. The filter functions compare lower-case copies of the texts.
 * Nothing here keeps state between calls.
 */
#include "app/device_rows.h"

#include <cctype>
#include <cstring>
#include <optional>

#include "app/natural_order.h"
#include "platform/ipv4_text.h"

namespace {

constexpr DeviceInfoText tieBreakOrder[] = {IpAddressText, AdapterIpText, SerialNumberText, HardwareText,
                                            FirmwareText};

// The address's octets, first octet first; none for text that is no address.
std::optional<std::string> Octets(const std::string& text) {
    const std::uint32_t address = platform::ParseIpv4(text);
    if (address == platform::kInvalidAddress) return std::nullopt;
    std::string octets(4, '\0');
    std::memcpy(octets.data(), &address, 4);  // network byte order: first octet first
    return octets;
}

// The number's digits in upper case without leading zeros, so that a longer
// run is a larger number and runs of one length compare as text; none for
// text that is no hexadecimal number.
std::optional<std::string> HexDigits(const std::string& text) {
    if (text.empty()) return std::nullopt;
    std::string digits;
    for (const char c : text) {
        if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
        // Zero in any length leaves an empty key, which is still a number and sorts below all
        // others.
        if (digits.empty() && c == '0') continue;
        digits += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return digits;
}

int CompareKeys(const std::string& a, const std::string& b) {
    // Length decides first: "0100" gives "100", which comes after "9F" though '1' is below '9'.
    // Octet keys all have four characters, so for them only the text comparison counts.
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    return a.compare(b);
}

int CompareNaturally(const std::string& a, const std::string& b) {
    const wxString x = wxString::FromUTF8(a), y = wxString::FromUTF8(b);
    if (NaturalLess(x, y)) return -1;
    if (NaturalLess(y, x)) return 1;
    return a.compare(b);
}

bool IsAddress(DeviceInfoText column) { return column == IpAddressText || column == AdapterIpText; }

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string LowerFilter(const wxString& filter) { return Lower(std::string(filter.utf8_str())); }

}  // namespace

int CompareDeviceTexts(DeviceInfoText column, const std::string& a, const std::string& b) {
    const auto key = IsAddress(column) ? Octets : HexDigits;
    const std::optional<std::string> x = key(a), y = key(b);
    if (x && y) {
        const int byValue = CompareKeys(*x, *y);
        // Equal values written differently, such as "0A" and "a", still get a fixed order; 0 is
        // left for identical texts.
        return byValue != 0 ? byValue : a.compare(b);
    }
    // Texts with a value come before those without; a descending sort turns this round too.
    if (x || y) return x ? -1 : 1;
    return CompareNaturally(a, b);
}

bool DeviceRowBefore(const DeviceInfo& a, const DeviceInfo& b, DeviceInfoText column, bool descending) {
    const int order = CompareDeviceTexts(column, a.texts[column], b.texts[column]);
    if (order != 0) return descending ? order > 0 : order < 0;
    // Ties are settled in ascending order even when the column descends. Rows alike in every text
    // give false both ways, as std::sort requires.
    for (const DeviceInfoText next : tieBreakOrder)
        if (const int tie = CompareDeviceTexts(next, a.texts[next], b.texts[next]); tie != 0) return tie < 0;
    return false;
}

wxString FilterText(const wxString& typed) {
    wxString filter = typed;
    return filter.Trim(true).Trim(false);
}

bool DeviceRowMatches(const DeviceInfo& device, const wxString& filter) {
    const std::string wanted = LowerFilter(filter);
    // An empty filter is found in every text, so it lets every row through.
    for (const std::string& text : device.texts)
        if (Lower(text).find(wanted) != std::string::npos) return true;
    return false;
}

bool DeviceRowNamedBy(const DeviceInfo& device, const wxString& filter) {
    const std::string wanted = LowerFilter(filter);
    for (const std::string& text : device.texts)
        if (Lower(text) == wanted) return true;
    return false;
}
