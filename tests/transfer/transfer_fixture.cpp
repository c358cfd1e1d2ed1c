#include "transfer_fixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "controller/connect_controller.h"
#include "macro_build/build_folder.h"
#include "link/byte_order.h"
#include "controller/zarvo.h"
#include "transfer/macro_image.h"

void WriteFile(const std::string& path, const Bytes& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(file.good()) << "cannot write " << path;
}

Bytes ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return Bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

bool FileExists(const std::string& path) { return std::filesystem::exists(path); }

Bytes TextBytes(const std::string& text) { return Bytes(text.begin(), text.end()); }


PeerController::PeerController(Responder respond) : respond_(std::move(respond)) {
    thread_ = std::thread([this] {
        while (!stopping_) {
            const Bytes request = peer_.Receive(20);
            if (request.empty()) continue;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                requests_.push_back(request);
            }
            for (const Bytes& reply : respond_(request)) peer_.Reply(reply);
        }
    });
}

PeerController::~PeerController() {
    stopping_ = true;
    thread_.join();
}

std::vector<Bytes> PeerController::Requests() {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

std::vector<Bytes> PeerController::RequestsOfType(std::uint32_t msgType) {
    std::vector<Bytes> matching;
    for (const Bytes& request : Requests())
        if (TypeOf(request) == msgType) matching.push_back(request);
    return matching;
}

void TransferTest::SetUp() {
    macroImageLength = 0;
    downloadedFilePath.clear();
    downloadedFileTime = wxDateTime(0.0);
    userDataDir = wxString(folder.Path().string());
    currentController.reset();
}

void TransferTest::TearDown() { currentController.reset(); }

void TransferTest::Connect() {
    ASSERT_TRUE(ConnectController(window, "127.0.0.1", "127.0.0.1").Done());
}
