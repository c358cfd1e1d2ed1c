#pragma once
// What zarvo test expects of a running macro: texts it sends, in order; texts
// it must never send; and the debug values it shows at the end.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// "--expect-register N=V[±E]" or "--expect-float N=V[±E]": the value of
// register or float N must lie within E of V at the end (E: 0 unless given).
struct ValueExpectation {
    int index = 0;
    double value = 0;      // a float's as single precision, as the controller holds it
    double tolerance = 0;
    std::string text;      // as given

    bool MetBy(double actual) const;
};

enum class ValueKind { Register, Float };

// Reads "N=V[±E]" ("+-" serves for "±"), N from 0 to 7; a register's V and E
// are whole numbers. Nothing, with the reason, for anything else.
std::optional<ValueExpectation> ParseValueExpectation(const std::string& text, ValueKind kind, std::string& error);

struct MacroExpectations {
    std::vector<std::string> texts;      // each after the one before, in the text stream
    std::vector<std::string> failTexts;  // any of them anywhere fails the test
    std::vector<ValueExpectation> registers;
    std::vector<ValueExpectation> floats;
};

// Follows the stream of the macro's text messages. A text may come in
// several messages, and several texts in one: the stream is matched as a whole.
class TextExpectations {
public:
    explicit TextExpectations(const MacroExpectations& expectations);

    // The next piece of the stream, seconds after the macro started.
    void Take(const std::string& text, double seconds);

    // How many of the expected texts have come, in order.
    std::size_t Met() const { return metSeconds_.size(); }
    bool AllMet() const { return Met() == expected_.size(); }
    // When the expected text of that position came.
    double MetSeconds(std::size_t position) const { return metSeconds_[position]; }
    // The first fail text that came, if any.
    const std::optional<std::string>& FailTextSeen() const { return failSeen_; }
    // When it came.
    double FailTextSeconds() const { return failSeenSeconds_; }

private:
    std::vector<std::string> expected_;
    std::vector<std::string> failTexts_;
    std::string stream_;
    std::size_t matchedEnd_ = 0;  // where the search for the next expected text starts
    std::vector<double> metSeconds_;
    std::optional<std::string> failSeen_;
    double failSeenSeconds_ = 0;
};
