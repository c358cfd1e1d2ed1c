// The wire's speed and its resistance to loss, against zarvo-sim on
// loopback, every figure measured in the same run:
//  - a download against its floor: blocks x the measured 10 ms pause plus
//    the fixed pauses (its verification, timed on its own, is left out);
//  - a verification and an upload against blocks x the measured round trip
//    of one ReadBlock request and its 528-byte reply (the upload's goal: at
//    most 1.5 x that floor), the medians of several rounds in which the
//    round trip, a verification and an upload take turns;
//  - the share of downloads (each may start again twice), verifications and
//    uploads that succeed when the simulator loses 0.1, 0.5, 1 and 5 % of
//    the datagrams, over several seeds; a download or an upload counts only
//    when the controller, or the file, holds the image byte for byte.
// Run inside a network namespace of its own (unshare --net, ip link set lo up).
// Arguments: [seeds per loss rate] [image size in bytes for the loss table]
// [rounds of the read-back ratios].
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <wx/filename.h>
#include <wx/init.h>

#include "link/byte_order.h"
#include "link/wait.h"
#include "controller/connect_controller.h"
#include "controller/zarvo.h"
#include "platform/ipv4_text.h"
#include "macro_file.h"
#include "support/recording_window.h"
#include "sim_server.h"
#include "transfer/block_read.h"
#include "transfer/macro_image.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t FullImageBytes = 131000;
constexpr int RoundTripSamples = 500;
constexpr int PauseSamples = 50;
constexpr double UploadGoal = 1.5;  // at most this many times its floor

double Seconds(Clock::duration duration) { return std::chrono::duration<double>(duration).count(); }

template <typename Function>
double Timed(Function f) {
    const auto start = Clock::now();
    f();
    return Seconds(Clock::now() - start);
}

// A simulator on every loopback address: one socket, so it answers the
// moment a request lands.
std::unique_ptr<SimServer> StartSimulator(double dropPercent, std::uint32_t seed) {
    SimOptions options;
    options.bindAddress = "0.0.0.0";
    options.dropPercent = dropPercent;
    options.dropSeed = seed;
    auto simulator = std::make_unique<SimServer>(options);
    std::string error;
    if (!simulator->Start(error)) {
        std::fprintf(stderr, "zarvo-sim: %s\n", error.c_str());
        std::exit(1);
    }
    return simulator;
}

void Connect(WindowSeam& window) {
    const Outcome connected = ConnectController(window, "127.0.0.1", "127.0.0.1");
    if (connected.Done()) return;
    std::fprintf(stderr, "%s\n", connected.text.utf8_string().c_str());
    std::exit(1);
}

// The mean round trip of one ReadBlock request and its 528-byte reply.
double MeasureRoundTrip() {
    SocketLine line(currentController->deviceSocket.get(), "127.0.0.1");
    BlockReader reader(line);
    ReadBlockReply reply;
    for (int i = 0; i < 20; ++i) reader.Read(0, reply);  // warm up
    return Timed([&] {
               for (int i = 0; i < RoundTripSamples; ++i) reader.Read(static_cast<std::uint32_t>(256 * (i % 200)), reply);
           }) /
           RoundTripSamples;
}

double MeasurePause(unsigned milliseconds, WindowSeam& window) {
    return Timed([&] {
               for (int i = 0; i < PauseSamples; ++i) Pause(milliseconds, window);
           }) /
           PauseSamples;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// "min median max" of the values, in milliseconds.
std::string Spread(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    char text[64];
    std::snprintf(text, sizeof(text), "%7.3f %7.3f %7.3f", values.front() * 1e3, values[values.size() / 2] * 1e3,
                  values.back() * 1e3);
    return text;
}

void SpeedRatios(const std::string& folder, int rounds, WindowSeam& window) {
    const auto simulator = StartSimulator(0, 1);
    Connect(window);
    const std::string path = WriteImageFile(FullImageBytes);
    currentController->DownloadMacro(path);  // warm up, and a macro to read back
    const std::size_t blocks = (macroImageLength / 2 + BlockWords - 1) / BlockWords;
    const double pause = MeasurePause(10, window);
    const double downloadWithVerify = Timed([&] { currentController->DownloadMacro(path); });
    const double downloadVerify = Timed([&] { currentController->VerifyMacro(); });
    const double download = downloadWithVerify - downloadVerify;
    const double downloadFloor = static_cast<double>(blocks) * pause + 0.005 + 0.250;
    std::printf("image %zu bytes, %zu blocks; 10 ms pause measured %.3f ms\n", macroImageLength, blocks, pause * 1e3);
    std::printf("download %.3f s, floor %.3f s: ratio %.3f\n", download, downloadFloor, download / downloadFloor);

    // A read-back lasts a few milliseconds, so one preemption weighs much:
    // the round trip, a verification and an upload are timed in turns, and
    // the medians are compared.
    std::vector<double> roundTrips, verifies, uploads;
    const wxFileName uploaded(wxString(folder + "/uploaded.bas"));
    for (int round = 0; round < rounds; ++round) {
        roundTrips.push_back(MeasureRoundTrip());
        verifies.push_back(Timed([&] { currentController->VerifyMacro(); }));
        uploads.push_back(Timed([&] { currentController->UploadMacro(uploaded); }));
    }
    const double readFloor = static_cast<double>(blocks) * Median(roundTrips);
    const double uploadRatio = Median(uploads) / readFloor;
    std::printf("%d rounds, in ms:     min  median     max\n", rounds);
    std::printf("round trip      %s  floor (blocks x median) %.3f\n", Spread(roundTrips).c_str(), readFloor * 1e3);
    std::printf("verify          %s  median / floor %.3f\n", Spread(verifies).c_str(), Median(verifies) / readFloor);
    std::printf("upload          %s  median / floor %.3f (goal <= %.1f: %s)\n", Spread(uploads).c_str(), uploadRatio,
                UploadGoal, uploadRatio <= UploadGoal ? "met" : "MISSED");
    currentController.reset();
    std::remove(path.c_str());
}

// Whether the stored words are the loaded image, word for word.
bool HoldsTheImage(const std::vector<std::uint16_t>& words) {
    if (words.size() != macroImageLength / 2) return false;
    for (std::size_t i = 0; i < words.size(); ++i)
        if (words[i] != GetU16(&macroImage.bytes[2 * i])) return false;
    return true;
}

// The file's bytes; empty when it cannot be read.
std::string FileBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

struct LossRate {
    const char* label;
    double percent;
};

void LossTable(const std::string& folder, int seeds, std::size_t imageBytes, RecordingWindow& window) {
    const std::string path = WriteImageFile(imageBytes);
    // The macro every verification and upload reads back, stored once without loss.
    StoredMacro stored;
    {
        const auto simulator = StartSimulator(0, 1);
        Connect(window);
        currentController->DownloadMacro(path);
        stored = simulator->Locked([](ControllerSimulator& controller) { return controller.Stored(); });
        currentController.reset();
    }
    const std::string imageFile = FileBytes(path);
    std::printf("\nloss table: image %zu bytes, %d seeds per rate (successes / runs)\n", macroImageLength, seeds);
    // A download starts again up to twice; a success counts only when the
    // controller holds every word of the image. Goals: 99 % at 0.1 % loss, 85 % at 0.5 %.
    std::printf("%-6s %12s %12s %12s\n", "loss", "download", "verify", "upload");
    const LossRate rates[] = {{"0.1 %", 0.1}, {"0.5 %", 0.5}, {"1 %", 1.0}, {"5 %", 5.0}};
    for (const LossRate& rate : rates) {
        int successes[3] = {0, 0, 0};
        for (int seed = 1; seed <= seeds; ++seed) {
            for (int operation = 0; operation < 3; ++operation) {
                const auto simulator = StartSimulator(rate.percent, static_cast<std::uint32_t>(seed * 7919 + operation));
                simulator->Locked([&](ControllerSimulator& controller) { controller.Store(stored); });
                Connect(window);
                window.messages.clear();
                bool succeeded = false;
                if (operation == 0) {
                    currentController->DownloadMacro(path);
                    const std::vector<std::uint16_t> words =
                        simulator->Locked([](ControllerSimulator& controller) { return controller.Stored().words; });
                    succeeded = window.messages.empty() && HoldsTheImage(words);
                } else if (operation == 1) {
                    succeeded = currentController->VerifyMacro();
                } else {
                    const std::string uploaded = folder + "/uploaded.bas";
                    std::remove(uploaded.c_str());
                    succeeded = currentController->UploadMacro(wxFileName(wxString(uploaded))) &&
                                FileBytes(uploaded) == imageFile;
                }
                successes[operation] += succeeded;
                currentController.reset();
            }
        }
        std::printf("%-6s %6d / %-3d %6d / %-3d %6d / %-3d\n", rate.label, successes[0], seeds, successes[1], seeds,
                    successes[2], seeds);
        std::fflush(stdout);
    }
    std::remove(path.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    wxInitializer toolkit;
    RecordingWindow window;  // counts the message boxes: an operation succeeded when it showed none
    const int seeds = argc > 1 ? std::atoi(argv[1]) : 20;
    const std::size_t lossImageBytes = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 32768;
    const int rounds = argc > 3 ? std::max(1, std::atoi(argv[3])) : 21;
    const std::string folder(wxFileName::CreateTempFileName("zarvo-wire-bench").mb_str());
    wxRemoveFile(folder);
    wxMkdir(folder);
    SpeedRatios(folder, rounds, window);
    LossTable(folder, seeds, lossImageBytes, window);
    wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
    return 0;
}
