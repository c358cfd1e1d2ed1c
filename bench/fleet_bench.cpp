// How well zarvo serves a fleet: the wall time of `zarvo download --all`
// against eight simulated controllers on 127.0.0.2 to 127.0.0.9, as a ratio
// to the wall time of one `zarvo download` to one of them, both measured in
// the same run. Goal: at most 1.3.
//
// Usage: zarvo_fleet_bench [repetitions] [image bytes], inside a network
// namespace of its own (unshare --net; ip link set lo up), as the scan of
// --all probes every adapter it sees.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/piped_child.h"
#include "sim_server.h"
#include "support/temporary_folder.h"

namespace {

constexpr int FirstHost = 2;
constexpr int LastHost = 9;

// Runs zarvo to its end; its wall time in seconds, or a negative value when it failed.
double TimedZarvo(const std::vector<std::string>& arguments) {
    std::vector<std::string> command = {std::string(ZARVO_BIN_DIR) + "/zarvo"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    const auto start = std::chrono::steady_clock::now();
    platform::PipedChild zarvo;
    std::string error;
    if (!zarvo.Start(command, error)) {
        std::fprintf(stderr, "cannot start zarvo: %s\n", error.c_str());
        return -1;
    }
    std::string line;
    while (zarvo.ReadLine(line)) {
    }
    const int exitCode = zarvo.Wait();
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    return exitCode == 0 ? elapsed.count() : -1;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const std::size_t imageBytes = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 32768;

    std::vector<std::unique_ptr<SimServer>> simulators;
    for (int host = FirstHost; host <= LastHost; ++host) {
        SimOptions options;
        options.bindAddress = "127.0.0." + std::to_string(host);
        options.serialNumber = 0x1000u + static_cast<unsigned>(host);
        simulators.push_back(std::make_unique<SimServer>(options));
        std::string error;
        if (!simulators.back()->Start(error)) {
            std::fprintf(stderr, "cannot start the simulator on %s: %s\n", options.bindAddress.c_str(), error.c_str());
            return 1;
        }
    }

    const TemporaryFolder folder("zarvo-fleet-bench");
    const std::string image = folder.File("fleet.hnc");
    {
        // A C macro's image: it carries the signature, so no warning slows anything.
        std::ofstream file(image, std::ios::binary);
        file << "ZARVO+_+_+MACRO";
        for (std::size_t i = 15; i < imageBytes; ++i) file.put(static_cast<char>(i * 7 + i / 251));
    }

    std::vector<double> single;
    std::vector<double> fleet;
    // Taken in turns, so that both see the same machine.
    for (int round = 0; round < repetitions; ++round) {
        single.push_back(TimedZarvo({"download", image, "127.0.0.2", "--json"}));
        fleet.push_back(TimedZarvo({"download", image, "--all", "--json"}));
        if (single.back() < 0 || fleet.back() < 0) {
            std::fprintf(stderr, "a download failed\n");
            return 1;
        }
    }
    const double ratio = Median(fleet) / Median(single);
    std::printf("image %zu bytes, %d rounds\n", imageBytes, repetitions);
    std::printf("one download            median %.3f s\n", Median(single));
    std::printf("fleet of %d (--all)      median %.3f s\n", LastHost - FirstHost + 1, Median(fleet));
    std::printf("fleet / one             %.2f (goal <= 1.3)\n", ratio);
    for (auto& simulator : simulators) simulator->Stop();
    return 0;
}
