// The device list's order and filter: addresses by their octets, serial
// numbers and hardware words by their hexadecimal value, texts of neither
// kind after them; a filter that any text of a row may hold.
#include <gtest/gtest.h>

#include "app/device_rows.h"

namespace {

// Reduces a comparison to -1, 0 or 1, so the tests depend on the sign of the result and not on its
// size.
int Sign(int value) { return (value > 0) - (value < 0); }

TEST(DeviceRowsTest, ComparesEachColumnByWhatItsTextsAre) {
    struct Case {
        DeviceInfoText column;
        const char* a;
        const char* b;
        int order;  // -1: a first, 0: alike, 1: b first
    };
    const Case cases[] = {
        {IpAddressText, "10.0.0.9", "10.0.0.10", -1},
        {IpAddressText, "10.77.1.200", "10.77.1.2", 1},
        {IpAddressText, "9.255.255.254", "10.0.0.1", -1},
        {IpAddressText, "192.168.1.2", "192.168.1.2", 0},
        {IpAddressText, "10.0.0.1", "no address", -1},
        {AdapterIpText, "127.0.0.1", "10.0.0.1", 1},
        {SerialNumberText, "20099", "200A0", -1},
        {SerialNumberText, "2A", "1E242", -1},
        {SerialNumberText, "1e240", "1E241", -1},
        {SerialNumberText, "00FF", "100", -1},
        {SerialNumberText, "FFFFFFFFFFFFFFFFFFFF", "1", 1},  // no number is too long
        {SerialNumberText, "0", "", -1},
        {SerialNumberText, "G1", "1", 1},
        {HardwareText, "0099", "00A0", -1},
        {FirmwareText, "0102", "0102", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Sign(CompareDeviceTexts(c.column, c.a, c.b)), c.order) << c.a << " against " << c.b;
        // Swapping the texts must reverse the sign, and alike texts stay 0; sorting needs both
        // directions to agree.
        EXPECT_EQ(Sign(CompareDeviceTexts(c.column, c.b, c.a)), -c.order) << c.b << " against " << c.a;
    }
}

TEST(DeviceRowsTest, RowsAlikeInTheColumnFollowAddressAndAdapter) {
    const DeviceInfo viaSecond{{"10.0.0.5", "0102", "1E240", "0102", "10.0.0.2"}};
    const DeviceInfo viaFirst{{"10.0.0.5", "0102", "1E240", "0102", "10.0.0.1"}};
    const DeviceInfo other{{"10.0.0.4", "0102", "1E240", "0102", "10.0.0.9"}};
    EXPECT_TRUE(DeviceRowBefore(other, viaFirst, SerialNumberText, false));
    EXPECT_TRUE(DeviceRowBefore(viaFirst, viaSecond, SerialNumberText, false));
    EXPECT_TRUE(DeviceRowBefore(viaFirst, viaSecond, SerialNumberText, true)) << "the ties keep their order";
    // A row never precedes itself, the strict order that std::sort requires.
    EXPECT_FALSE(DeviceRowBefore(viaFirst, viaFirst, IpAddressText, false));
    EXPECT_TRUE(DeviceRowBefore(viaFirst, other, IpAddressText, true));
}

TEST(DeviceRowsTest, TheFilterMatchesAnyTextOfARowWhateverItsCase) {
    const DeviceInfo device{{"10.77.1.200", "0102", "1E2A0", "0103", "10.77.1.1"}};
    struct Case {
        const char* typed;
        bool matches;
        // True when the filter is the whole of one text: "77.1.2" lies inside the address, so it
        // matches but names nothing.
        bool names;
    };
    const Case cases[] = {
        {"", true, false},         {"  ", true, false},         {"10.77.1.200", true, true}, {"77.1.2", true, false},
        {"1e2a0", true, true},     {" 1E2A0 ", true, true},     {"0103", true, true},        {"10.77.1.1", true, true},
        {"10.77.1.3", false, false}, {"1E2A1", false, false},   {"é", false, false},
    };
    for (const Case& c : cases) {
        const wxString filter = FilterText(wxString::FromUTF8(c.typed));
        EXPECT_EQ(DeviceRowMatches(device, filter), c.matches) << '"' << c.typed << '"';
        EXPECT_EQ(DeviceRowNamedBy(device, filter), c.names) << '"' << c.typed << '"';
    }
}

}  // namespace
