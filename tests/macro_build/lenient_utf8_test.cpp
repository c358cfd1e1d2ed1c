// Where a log read while a tool writes it can be shown up to: never inside a character.
#include <gtest/gtest.h>

#include "macro_build/lenient_utf8.h"

namespace {

// Runs WholeCharactersEnd over byte strings that may stop inside a UTF-8 character; from is the
// offset already reached and end is one past the last byte that can be shown.
struct EndCase {
    const char* name;
    std::string bytes;
    std::size_t from;
    std::size_t end;
};

TEST(WholeCharactersEnd, LeavesOnlyAnUnfinishedCharacterAtTheEndForLater) {
    // In "ab\xE2\x82" the lead byte E2 announces three bytes but two are there, so the end falls
    // back from 4 to 2. With from at 3 that lead byte lies before the start, and the end stays at
    // 4.
    const EndCase cases[] = {
        {"nothing", "", 0, 0},
        {"plain text", "abc", 0, 3},
        {"a whole two-byte character", "a\xC3\xA9", 0, 3},
        {"half of a two-byte character", "a\xC3", 0, 1},
        {"two thirds of a three-byte character", "ab\xE2\x82", 0, 2},
        {"three quarters of a four-byte character", "\xF0\x9F\x98", 0, 0},
        {"a whole four-byte character", "\xF0\x9F\x98\x80", 0, 4},
        {"a stray continuation byte is no character to wait for", "a\x80", 0, 2},
        {"a byte that starts nothing", "a\xFF", 0, 2},
        {"never before from", "ab\xE2\x82", 3, 4},
    };
    for (const EndCase& endCase : cases) EXPECT_EQ(endCase.end, WholeCharactersEnd(endCase.bytes, endCase.from)) << endCase.name;
}

}  // namespace
