#include "link/wait.h"

#include <algorithm>

#include "platform/clock.h"

namespace {

// The front-end is handed the time at least once per slice of this length,
// so a window repaints and its timer ticks while a transfer waits.
constexpr long SliceMicroseconds = 20000;

std::uint64_t MicrosecondsFromCounts(std::uint64_t counts) {
    return counts * 1000000u / platform::CounterFrequency();
}

}  // namespace

Deadline Deadline::After(unsigned milliseconds) {
    Deadline deadline;
    deadline.at_ = platform::CounterNow() + platform::CounterFrequency() * milliseconds / 1000u;
    return deadline;
}

bool Deadline::Passed() const { return platform::CounterNow() >= at_; }

long Deadline::RemainingMicroseconds() const {
    const std::uint64_t now = platform::CounterNow();
    return now >= at_ ? 0 : static_cast<long>(MicrosecondsFromCounts(at_ - now));
}

bool WaitForDatagram(const platform::UdpSocket& socket, const Deadline& deadline, WindowSeam& window) {
    return WaitForAnyDatagram({&socket}, deadline, window);
}

bool WaitForAnyDatagram(const std::vector<const platform::UdpSocket*>& sockets, const Deadline& deadline,
                        WindowSeam& window) {
    const bool anyOpen = std::any_of(sockets.begin(), sockets.end(), [](auto* socket) { return socket->IsValid(); });
    if (!anyOpen) return false;
    for (;;) {
        window.KeepAlive();
        if (platform::WaitAnyReadable(sockets, std::min(deadline.RemainingMicroseconds(), SliceMicroseconds)))
            return true;
        if (deadline.Passed()) return false;
    }
}

void Pause(unsigned milliseconds, WindowSeam& window) {
    const Deadline deadline = Deadline::After(milliseconds);
    for (;;) {
        // The front-end's turn comes first and counts within the pause.
        window.KeepAlive();
        const long remaining = std::min(deadline.RemainingMicroseconds(), SliceMicroseconds);
        if (remaining == 0) return;
        platform::SleepMicroseconds(remaining);
    }
}
