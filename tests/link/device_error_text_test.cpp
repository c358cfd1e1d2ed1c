// The texts of the controller's result codes: the nine flash and boot-loader
// codes, and the number for every other code.
#include <gtest/gtest.h>

#include "link/device_error_text.h"
#include "support/case_names.h"

namespace {

struct CodeText {
    std::uint32_t code;
    const char* text;
};

// GoogleTest finds this operator by argument-dependent lookup and prints the parameter of a
// failing test with it; otherwise it would dump the struct's raw bytes.
std::ostream& operator<<(std::ostream& out, const CodeText& row) { return out << "code " << row.code; }

// The suffix must be unique within the suite and may hold only letters, digits and underscores, so
// the decimal code serves: 110 gives Code110, 0xFFFFFFFF gives Code4294967295.
std::string NamedByCode(const testing::TestParamInfo<CodeText>& info) { return "Code" + std::to_string(info.param.code); }

class DeviceErrorTextTest : public testing::TestWithParam<CodeText> {};

TEST_P(DeviceErrorTextTest, GivesTheTextOfTheCode) { EXPECT_EQ(DeviceErrorText(GetParam().code), GetParam().text); }

INSTANTIATE_TEST_SUITE_P(
    KnownCodes, DeviceErrorTextTest,
    testing::Values(
        CodeText{110,
                 "The Zarvo Device Does not work with this Boot Loader Software.\n"
                 "Please consult factory to get the latest version"},
        CodeText{111, "Error Programming Flash.\nPlease try again."},
        CodeText{112, "Error in Programming Sequence.\nPlease try again."},
        CodeText{113, "Programming sequence Error.\nPlease try again."},
        CodeText{114, "Buffer Size Error.\nPlease try again."},
        CodeText{115, "Error Programming Flash Sector.\nPlease try again."},
        CodeText{116, "Programming Checksum Error.\nPlease try again."},
        CodeText{117, "Program Size Mismatch.\nPlease try again."},
        CodeText{118, "Download Incomplete Error.\nPlease try again."}),
    NamedByCode);

// 109 and 119 sit directly beside the known run of 110 to 118, so a bound that is off by one
// shows. 0 and 0xFFFFFFFF are the ends of the 32-bit range. The number is upper-case hex without
// padding: 109 is 6 * 16 + 13, hence 0x6D.
INSTANTIATE_TEST_SUITE_P(
    OtherCodes, DeviceErrorTextTest,
    testing::Values(CodeText{109, "Device returned error code not recognized. (Code 0x6D)"},
                    CodeText{119, "Device returned error code not recognized. (Code 0x77)"},
                    CodeText{0, "Device returned error code not recognized. (Code 0x0)"},
                    CodeText{0xFFFFFFFFu, "Device returned error code not recognized. (Code 0xFFFFFFFF)"}),
    NamedByCode);

}  // namespace
