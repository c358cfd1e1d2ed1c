#pragma once
// The debug values the status monitor saw, kept for the longest span the
// Plot page shows, oldest first.

#include <chrono>
#include <deque>

#include "transfer/value_csv.h"

class ValueHistory {
public:
    static constexpr double KeptSeconds = 600;

    // A reply's values, taken at that moment; samples older than KeptSeconds go.
    void Add(std::chrono::steady_clock::time_point taken, const std::array<std::int32_t, 8>& registers,
             const std::array<float, 8>& floats);
    void Clear();

    const std::deque<ValueSample>& Samples() const { return samples_; }
    // The value of channel 0..7 (registers) or 8..15 (floats) in a sample.
    static double Channel(const ValueSample& sample, int channel);
    // The samples from a time on, oldest first.
    struct Span {
        std::deque<ValueSample>::const_iterator first, last;
        auto begin() const { return first; }
        auto end() const { return last; }
    };
    Span From(double seconds) const;
    // The sample nearest to a time, or nullptr when there is none.
    const ValueSample* Nearest(double seconds) const;

private:
    std::deque<ValueSample> samples_;
    std::chrono::steady_clock::time_point start_;
};
