#include "app/axis_ticks.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <locale>
#include <sstream>

namespace {

struct Step {
    double factor;  // 1, 2 or 5
    int exponent;   // the power of ten
    double Size() const { return factor * std::pow(10.0, exponent); }
    // The multiple as near to its decimal value as a double comes: a whole
    // number over a power of ten (-142 x 0.05 is -7.1000000000000005).
    double Times(double multiple) const {
        return exponent >= 0 ? multiple * Size() : multiple * factor / std::pow(10.0, -exponent);
    }
};

// The finest 1, 2, 5 x 10^n step with at most mostTicks multiples in the range.
Step RoundStep(double low, double high, int mostTicks) {
    int exponent = static_cast<int>(std::floor(std::log10((high - low) / mostTicks)));
    for (;; ++exponent) {
        for (const double factor : {1.0, 2.0, 5.0}) {
            const double size = Step{factor, exponent}.Size();
            if (std::floor(high / size) - std::ceil(low / size) + 1 <= mostTicks) return {factor, exponent};
        }
    }
}

// Plain digits up to ten million; beyond, or for steps finer than a
// hundred-thousandth, the mantissa and the power of ten.
wxString Label(double value, const Step& step, double largest) {
    std::ostringstream text;
    text.imbue(std::locale::classic());
    if (largest >= 1e7 || step.exponent < -5) {
        if (value == 0) return "0";
        const int digits = static_cast<int>(std::floor(std::log10(largest))) - step.exponent;
        text << std::scientific << std::setprecision(std::clamp(digits, 0, 6)) << value;
    } else {
        text << std::fixed << std::setprecision(std::max(0, -step.exponent)) << value;
    }
    return text.str();
}

}  // namespace

std::vector<AxisTick> RoundTicks(double low, double high, int mostTicks) {
    if (!(high > low) || !std::isfinite(high - low) || mostTicks < 1) return {};
    const Step step = RoundStep(low, high, mostTicks);
    const double largest = std::max(std::abs(low), std::abs(high));
    std::vector<AxisTick> ticks;
    // Counted, not stepped: at 1e22 adding one to a multiple may not change it.
    const double first = std::ceil(low / step.Size());
    for (int index = 0; index < mostTicks; ++index) {
        const double multiple = first + index;
        // Zero itself, never a "-0.0" from a rounding below it.
        const double value = multiple == 0 ? 0.0 : step.Times(multiple);
        if (value > high) break;
        ticks.push_back({value, Label(value, step, largest)});
    }
    return ticks;
}
