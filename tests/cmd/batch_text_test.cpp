#include <gtest/gtest.h>

#include "batch_text.h"

using namespace zarvo_cmd;

TEST(BatchText, SplitsArgumentsTheWindowsWay) {
    using Arguments = std::vector<std::string>;
    EXPECT_EQ((Arguments{"pic32-gcc.exe", "-I", "/a b/pic32", "-o/x/obj/Probe Cycle.o", "-MF/x/obj/m.d"}),
              SplitArguments(R"(pic32-gcc.exe  -I "/a b/pic32" -o"/x/obj/Probe Cycle.o"	-MF"/x/obj/m.d")"));
    EXPECT_EQ((Arguments{"-Wl,--script=/a b/x.ld,--defsym=A=1"}), SplitArguments(R"(-Wl,--script="/a b/x.ld",--defsym=A=1)"));
    EXPECT_EQ((Arguments{""}), SplitArguments(R"("")"));
    EXPECT_EQ(Arguments{}, SplitArguments("   "));
}

TEST(BatchText, FindsSpecialCharactersOnlyOutsideQuotes) {
    EXPECT_EQ(std::string::npos, FindSpecialCharacter(R"(SET "a=b&c" x "y|z>w")"));
    EXPECT_EQ(5u, FindSpecialCharacter("prog > out.txt"));
    EXPECT_EQ(1u, FindSpecialCharacter("a|b"));
    EXPECT_EQ(6u, FindSpecialCharacter("SET x=^&"));
    EXPECT_EQ(4u, FindSpecialCharacter("\"a\" < in"));
}

TEST(BatchText, TurnsBackslashesIntoSlashesAndComparesWithoutCase) {
    EXPECT_EQ("/home/u/.Z/Zarvo/obj/m.o", ToForwardSlashes("/home/u/.Z\\Zarvo\\obj\\m.o"));
    EXPECT_TRUE(EqualsIgnoringCase("errorLevel", "ERRORLEVEL"));
    EXPECT_FALSE(EqualsIgnoringCase("path", "paths"));
}

TEST(BatchText, ReadsWholeDecimalNumbersOnly) {
    long value = 0;
    EXPECT_TRUE(ParseInteger("9009", value));
    EXPECT_EQ(9009, value);
    EXPECT_TRUE(ParseInteger("-1", value));
    EXPECT_EQ(-1, value);
    EXPECT_TRUE(ParseInteger("007", value));
    EXPECT_EQ(7, value);
    for (const char* text : {"", " 1", "1 ", "0x10", "1e3", "two", "99999999999999999999"})
        EXPECT_FALSE(ParseInteger(text, value)) << text;
}
