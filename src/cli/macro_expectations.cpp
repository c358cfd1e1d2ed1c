/*
 * Reads value expectations from the command line and follows a macro's text stream for expected
 * and forbidden texts. The parser goes strictly from left to right: LeadingNumber tells where its
 * number ended, and the next step goes on from there until nothing may be left over.
 * TextExpectations keeps the whole stream it was given, so its pieces must be taken in the order
 * they came.
 */
#include "cli/macro_expectations.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace {

constexpr int DebugValueCount = 8;

// A number at the very start of the text, and where it ends; nothing when none is there.
std::optional<double> LeadingNumber(const char* text, ValueKind kind, const char*& end) {
    end = text;
    // strtoll and strtod skip leading blanks by themselves, so without this test "3= 5" would be
    // accepted.
    if (std::isspace(static_cast<unsigned char>(*text))) return std::nullopt;
    // The conversions set errno on a range error but do not clear it on success, so an old value
    // would look like a failure here.
    errno = 0;
    if (kind == ValueKind::Register) {
        const long long value = std::strtoll(text, const_cast<char**>(&end), 10);
        if (end == text || errno != 0 || value < std::numeric_limits<std::int32_t>::min() ||
            value > std::numeric_limits<std::int32_t>::max())
            return std::nullopt;
        return static_cast<double>(value);
    }
    const double value = std::strtod(text, const_cast<char**>(&end));
    // strtod also reads "inf" and "nan", which are refused here because no tolerance makes sense
    // around them.
    if (end == text || errno != 0 || !std::isfinite(value)) return std::nullopt;
    return value;
}

// The "±" (UTF-8) or "+-" at the text, if one is there: its length.
std::size_t PlusMinusLength(const char* text) {
    for (const char* sign : {"\xC2\xB1", "+-"})
        if (std::string(text).rfind(sign, 0) == 0) return std::char_traits<char>::length(sign);
    return 0;
}

}  // namespace

// The limits count as met: 105 meets 100 with a tolerance of 5. A NaN never does, since its
// comparison is false.
bool ValueExpectation::MetBy(double actual) const { return std::fabs(actual - value) <= tolerance; }

std::optional<ValueExpectation> ParseValueExpectation(const std::string& text, ValueKind kind, std::string& error) {
    const std::string wanted = kind == ValueKind::Register ? "N=V or N=V\xC2\xB1" "E with whole numbers V and E"
                                                           : "N=V or N=V\xC2\xB1" "E";
    // Set ahead of all checks so that each early return carries it; only a full success clears it.
    error = "not " + wanted + ", N from 0 to 7: " + text;
    const std::size_t equals = text.find('=');
    // The equals sign must be the second character, which leaves one digit for N: "12=5" fails on
    // the position, "8=5" on the digit.
    if (equals != 1 || text[0] < '0' || text[0] >= '0' + DebugValueCount) return std::nullopt;
    ValueExpectation expectation;
    expectation.index = text[0] - '0';
    expectation.text = text;
    const char* end = nullptr;
    const std::optional<double> value = LeadingNumber(text.c_str() + 2, kind, end);
    if (!value) return std::nullopt;
    // Rounded to single precision first: 0.1 as a double differs from 0.1 as a float, so with a
    // tolerance of 0 the two would not match.
    expectation.value = kind == ValueKind::Float ? static_cast<float>(*value) : *value;
    // For "3=100+-5" the number ends at "+-5", the sign is 2 long, and the tolerance is read from
    // "5".
    if (const std::size_t sign = PlusMinusLength(end)) {
        const char* tolerance = end + sign;
        const std::optional<double> within = LeadingNumber(tolerance, kind, end);
        // The sign characters are tested as well as the value, because "-0" is not below zero and
        // "+5" is a valid number to the conversion.
        if (!within || *within < 0 || *tolerance == '-' || *tolerance == '+') return std::nullopt;
        expectation.tolerance = *within;
    }
    if (*end != '\0') return std::nullopt;
    error.clear();
    return expectation;
}

TextExpectations::TextExpectations(const MacroExpectations& expectations)
    : expected_(expectations.texts), failTexts_(expectations.failTexts) {}

void TextExpectations::Take(const std::string& text, double seconds) {
    // Only what the new piece completes is searched again for a fail text.
    std::size_t longestFailText = 0;
    for (const std::string& failText : failTexts_) longestFailText = std::max(longestFailText, failText.size());
    // With 10 characters held and a longest fail text of 4, the search starts at 7: the last 3 old
    // characters can still begin a match that the new piece ends.
    const std::size_t searchFrom = stream_.size() >= longestFailText ? stream_.size() + 1 - longestFailText : 0;
    stream_ += text;
    for (const std::string& failText : failTexts_)
        if (!failSeen_ && stream_.find(failText, searchFrom) != std::string::npos) {
            // Once set, the fail text and its time stay as they are, whatever comes later.
            failSeen_ = failText;
            failSeenSeconds_ = seconds;
        }
    while (!AllMet()) {
        // Matches cannot overlap, as each search starts behind the last match: with "ab" and "bc"
        // expected, "abc" meets only the first.
        const std::size_t at = stream_.find(expected_[Met()], matchedEnd_);
        if (at == std::string::npos) break;
        matchedEnd_ = at + expected_[Met()].size();
        // Met() counts these times, so this push moves on to the next expected text and must
        // follow the line above, which still needs the old position.
        metSeconds_.push_back(seconds);
    }
}
