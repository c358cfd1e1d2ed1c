// The simulated controller's clock: the pattern moves on with real time, and
// the texts of what runs go to the workstation that polls its status.
#include "sim_server.h"

#include "link/message.h"
#include "link/protocol.h"

void SimServer::RememberStatusPeer(const Datagram& request, std::uint32_t sender, std::uint16_t port) {
    const std::optional<ShortMessage> message = DecodeShortMessage(request.data(), request.size());
    if (message && message->msgType == StatusQuery) {
        std::lock_guard<std::mutex> lock(peerMutex_);
        statusPeerAddress_ = sender;
        statusPeerPort_ = port;
    }
}

void SimServer::TickMacro() {
    using std::chrono::milliseconds;
    const auto elapsed = std::chrono::duration_cast<milliseconds>(std::chrono::steady_clock::now() - lastTick_);
    if (elapsed.count() <= 0) return;
    // Keep the fraction of a millisecond for the next tick, so the clock does not drift.
    lastTick_ += elapsed;
    const std::vector<Datagram> texts = Locked([&](ControllerSimulator& simulator) {
        return simulator.Advance(static_cast<unsigned>(elapsed.count()));
    });
    for (const Datagram& text : texts) SendToStatusPeer(text);
}

void SimServer::SendToStatusPeer(const Datagram& text) {
    std::lock_guard<std::mutex> lock(peerMutex_);
    if (statusPeerPort_ != 0) unicast_.SendTo(text.data(), text.size(), statusPeerAddress_, statusPeerPort_);
}
