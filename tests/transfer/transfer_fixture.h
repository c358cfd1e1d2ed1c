#pragma once
// What the transfer tests share: a temporary folder, a controller connected
// the way the device list connects one (its socket on 127.0.0.1), a clean
// image, and a controller played by hand on a real peer socket.

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "support/peer_socket.h"
#include "support/recording_window.h"
#include "support/temporary_folder.h"

void WriteFile(const std::string& path, const Bytes& bytes);
Bytes ReadFile(const std::string& path);
bool FileExists(const std::string& path);
Bytes TextBytes(const std::string& text);

// A controller on the peer socket: each request it receives is recorded and
// answered with whatever respond returns, until the object goes.
class PeerController {
public:
    using Responder = std::function<std::vector<Bytes>(const Bytes& request)>;
    explicit PeerController(Responder respond);
    ~PeerController();

    // The requests received so far, in order.
    std::vector<Bytes> Requests();
    std::vector<Bytes> RequestsOfType(std::uint32_t msgType);

private:
    PeerSocket peer_;
    Responder respond_;
    std::mutex mutex_;
    std::vector<Bytes> requests_;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

class TransferTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Connects currentController to the controller on 127.0.0.1.
    void Connect();

    RecordingWindow window;
    TemporaryFolder folder;
};
