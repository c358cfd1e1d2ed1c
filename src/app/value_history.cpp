#include "app/value_history.h"

#include <algorithm>

void ValueHistory::Add(std::chrono::steady_clock::time_point taken, const std::array<std::int32_t, 8>& registers,
                       const std::array<float, 8>& floats) {
    if (samples_.empty()) start_ = taken;
    ValueSample sample;
    sample.seconds = std::chrono::duration<double>(taken - start_).count();
    sample.utc = std::chrono::system_clock::now();
    sample.registers = registers;
    sample.floats = floats;
    samples_.push_back(sample);
    while (samples_.front().seconds < sample.seconds - KeptSeconds) samples_.pop_front();
}

void ValueHistory::Clear() { samples_.clear(); }

double ValueHistory::Channel(const ValueSample& sample, int channel) {
    return channel < 8 ? sample.registers[channel] : static_cast<double>(sample.floats[channel - 8]);
}

ValueHistory::Span ValueHistory::From(double seconds) const {
    const auto first = std::lower_bound(samples_.begin(), samples_.end(), seconds,
                                        [](const ValueSample& s, double t) { return s.seconds < t; });
    return {first, samples_.end()};
}

const ValueSample* ValueHistory::Nearest(double seconds) const {
    if (samples_.empty()) return nullptr;
    const auto later = From(seconds).first;
    if (later == samples_.begin()) return &*later;
    if (later == samples_.end()) return &samples_.back();
    const auto earlier = std::prev(later);
    return seconds - earlier->seconds <= later->seconds - seconds ? &*earlier : &*later;
}
