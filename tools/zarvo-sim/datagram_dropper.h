#pragma once
// Loses a share of the datagrams, as a busy network does; the same seed
// loses the same datagrams, so a test that meets a loss meets it again.

#include <cstdint>
#include <random>

class DatagramDropper {
public:
    DatagramDropper(double percent, std::uint32_t seed) : percent_(percent), random_(seed) {}

    // True when the next datagram is to be lost.
    bool Drop() { return percent_ > 0 && std::uniform_real_distribution<double>(0.0, 100.0)(random_) < percent_; }

private:
    double percent_;
    std::mt19937 random_;
};
