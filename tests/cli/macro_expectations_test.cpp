// What zarvo test reads from its expectation options, and how it follows
// the macro's text stream against them.
#include <gtest/gtest.h>

#include "cli/macro_expectations.h"

namespace {

// A case with valid false is checked only for its refusal and error text: the loop moves on before
// index, value and tolerance are compared, so their zeros there are filler.
struct ValueCase {
    const char* text;
    ValueKind kind;
    bool valid;
    int index;
    double value;
    double tolerance;
};

TEST(ValueExpectation, ReadsIndexValueAndTolerance) {
    const ValueCase cases[] = {
        {"0=10", ValueKind::Register, true, 0, 10, 0},
        {"7=-3", ValueKind::Register, true, 7, -3, 0},
        {"2=100\u00b15", ValueKind::Register, true, 2, 100, 5},
        {"2=100+-5", ValueKind::Register, true, 2, 100, 5},
        {"1=2147483647", ValueKind::Register, true, 1, 2147483647, 0},
        {"3=0.25", ValueKind::Float, true, 3, 0.25, 0},
        {"3=1e-3+-1e-4", ValueKind::Float, true, 3, 0.001f, 1e-4},
        {"8=1", ValueKind::Register, false, 0, 0, 0},
        {"10=1", ValueKind::Register, false, 0, 0, 0},
        {"-1=1", ValueKind::Register, false, 0, 0, 0},
        {"0=", ValueKind::Register, false, 0, 0, 0},
        {"0= 1", ValueKind::Register, false, 0, 0, 0},
        {"0=1.5", ValueKind::Register, false, 0, 0, 0},
        {"0=2147483648", ValueKind::Register, false, 0, 0, 0},
        {"0=1+-", ValueKind::Register, false, 0, 0, 0},
        {"0=1+--2", ValueKind::Register, false, 0, 0, 0},
        {"0=1\u00b1x", ValueKind::Float, false, 0, 0, 0},
        {"0=nan", ValueKind::Float, false, 0, 0, 0},
        {"0=1 ", ValueKind::Float, false, 0, 0, 0},
        {"0", ValueKind::Float, false, 0, 0, 0},
    };
    for (const ValueCase& each : cases) {
        SCOPED_TRACE(each.text);
        std::string error;
        const std::optional<ValueExpectation> parsed = ParseValueExpectation(each.text, each.kind, error);
        // ASSERT rather than EXPECT: a wrong verdict ends the whole test here, so the cases after
        // it do not run.
        ASSERT_EQ(parsed.has_value(), each.valid) << error;
        if (!parsed) {
            EXPECT_NE(error.find(each.text), std::string::npos) << error;
            continue;
        }
        EXPECT_EQ(parsed->index, each.index);
        // Compared exactly, with no margin. For "3=1e-3+-1e-4" the table expects 0.001f, which
        // differs from the double 0.001, so a Float value has to come out rounded to single
        // precision, while its tolerance is expected as the plain double 1e-4.
        EXPECT_EQ(parsed->value, each.value);
        EXPECT_EQ(parsed->tolerance, each.tolerance);
        EXPECT_EQ(parsed->text, each.text);
    }
}

TEST(ValueExpectation, AFloatIsComparedAsTheControllerHoldsIt) {
    std::string error;
    const std::optional<ValueExpectation> exact = ParseValueExpectation("0=0.1", ValueKind::Float, error);
    ASSERT_TRUE(exact);
    // With no tolerance given, this holds only if 0.1 was rounded to float when read: 0.1f widened
    // to double is about 0.1000000015, not 0.1.
    EXPECT_TRUE(exact->MetBy(0.1f));
    EXPECT_FALSE(exact->MetBy(0.1f + 1e-6f));
    const std::optional<ValueExpectation> within = ParseValueExpectation("0=1+-0.5", ValueKind::Float, error);
    ASSERT_TRUE(within);
    // Both ends of the range count as met: 1.5 and 0.5 lie exactly 0.5 from 1, and binary floating
    // point holds all three without rounding.
    EXPECT_TRUE(within->MetBy(1.5));
    EXPECT_TRUE(within->MetBy(0.5));
    EXPECT_FALSE(within->MetBy(1.51));
}

TEST(TextExpectations, FollowsTheStreamAcrossMessagesAndInOrder) {
    MacroExpectations expectations;
    expectations.texts = {"ten seconds", "twenty"};
    expectations.failTexts = {"fault"};
    TextExpectations texts(expectations);
    texts.Take("twenty before ", 1);  // not yet: "ten seconds" comes first
    EXPECT_EQ(texts.Met(), 0u);
    texts.Take("ten sec", 2);
    texts.Take("onds\n", 3);  // a text split over two messages
    // Still one: the "twenty" of the first message came before its turn and is not credited
    // afterwards, so a new one has to arrive.
    EXPECT_EQ(texts.Met(), 1u);
    // The time kept is that of the message that completes the text, 3, not that of the one that
    // began it, 2.
    EXPECT_EQ(texts.MetSeconds(0), 3);
    texts.Take("twenty seconds\n", 4);
    EXPECT_TRUE(texts.AllMet());
    EXPECT_EQ(texts.MetSeconds(1), 4);
    EXPECT_FALSE(texts.FailTextSeen());
}

TEST(TextExpectations, OneMessageCanMeetSeveralAndAFailTextMaySpanMessages) {
    MacroExpectations expectations;
    expectations.texts = {"a", "b", "a"};
    expectations.failTexts = {"bad luck"};
    TextExpectations texts(expectations);
    // One call has to move through all three texts, found in order at offsets 0, 2 and 4.
    texts.Take("a b a", 1);
    EXPECT_TRUE(texts.AllMet());
    // Fail texts are still watched for once every expected text is met.
    texts.Take(" bad", 2);
    EXPECT_FALSE(texts.FailTextSeen());
    texts.Take(" luck", 3);
    ASSERT_TRUE(texts.FailTextSeen());
    EXPECT_EQ(*texts.FailTextSeen(), "bad luck");
}

}  // namespace
