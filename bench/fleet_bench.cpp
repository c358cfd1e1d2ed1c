// How fast zarvo connects and serves fleets, every ratio measured in the same
// run against simulated controllers on 127.0.0.2 to 127.0.0.17:
//  - `zarvo status IP` against `zarvo --version` (start-up alone): at most
//    15 ms more;
//  - `zarvo download FILE.hnc --all` to sixteen controllers against one
//    `zarvo download`: at most 1.3;
//  - `zarvo download FILE.c` to eight controllers against one: at most 1.5
//    (with the stand-in toolchain, which needs gcc-mipsel-linux-gnu, and
//    zarvo-cmd built beside zarvo).
//
// Usage: zarvo_fleet_bench [repetitions] [image bytes], inside a network
// namespace of its own (unshare --net; ip link set lo up), as the scan of
// --all probes every adapter it sees.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "sim_server.h"
#include "support/temporary_folder.h"
#include "zarvo_runs.h"

namespace {

constexpr int FirstHost = 2;
constexpr int LastHost = 17;
constexpr int CFleetSize = 8;

// Times two zarvo command lines in turns; false when one of them failed.
bool TimeCommands(int repetitions, const std::vector<std::string>& first, const std::vector<std::string>& second,
                  Spread& firstSpread, Spread& secondSpread) {
    return TimePair(
        repetitions, [&] { return TimedZarvo(first); }, [&] { return TimedZarvo(second); }, firstSpread,
        secondSpread);
}

std::string Host(int host) { return "127.0.0." + std::to_string(host); }

// The stand-in toolchain in the data folder and its headers beside it; false when it cannot be installed.
bool InstallToolchain(const TemporaryFolder& folder) {
    const std::string kit = std::string(ZARVO_SOURCE_DIR) + "/tools/pic32-toolchain";
    const std::string command = "/bin/sh '" + kit + "/install.sh' '" + folder.File("data/Zarvo") + "' '" +
                                folder.File("pic32") + "' >/dev/null 2>&1 && cp '" + kit + "/examples/counter.c' '" +
                                folder.File("counter.c") + "'";
    return std::system(command.c_str()) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const std::size_t imageBytes = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 32768;

    std::vector<std::unique_ptr<SimServer>> simulators;
    for (int host = FirstHost; host <= LastHost; ++host) {
        SimOptions options;
        options.bindAddress = Host(host);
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
    std::printf("image %zu bytes, %d rounds (median, fastest to slowest; ratios of medians)\n", imageBytes,
                repetitions);

    Spread status, version;
    if (!TimeCommands(repetitions * 3, {"status", Host(FirstHost), "--json"}, {"--version"}, status, version)) return 1;
    PrintSpread("zarvo --version", version);
    PrintSpread("zarvo status IP", status);
    std::printf("status - version           %.1f ms (goal <= 15)\n", (status.median - version.median) * 1e3);

    Spread fleet, single;
    if (!TimeCommands(repetitions, {"download", image, "--all", "--json"},
                      {"download", image, Host(FirstHost), "--json"}, fleet, single))
        return 1;
    PrintSpread("one .hnc download", single);
    PrintSpread(("fleet of " + std::to_string(LastHost - FirstHost + 1) + " .hnc (--all)").c_str(), fleet);
    std::printf("fleet / one                %.2f (goal <= 1.3)\n", fleet.median / single.median);

    if (!InstallToolchain(folder)) {
        std::printf("C fleet: skipped, the stand-in toolchain cannot be installed (gcc-mipsel-linux-gnu?)\n");
        return 0;
    }
    const std::vector<std::string> cOptions = {"--json", "--data-dir", folder.File("data"), "--include",
                                               folder.File("pic32")};
    std::vector<std::string> cFleet = {"download", folder.File("counter.c")};
    for (int host = FirstHost; host < FirstHost + CFleetSize; ++host) cFleet.push_back(Host(host));
    cFleet.insert(cFleet.end(), cOptions.begin(), cOptions.end());
    std::vector<std::string> cSingle = {"download", folder.File("counter.c"), Host(FirstHost)};
    cSingle.insert(cSingle.end(), cOptions.begin(), cOptions.end());
    Spread cFleetTime, cSingleTime;
    if (!TimeCommands(repetitions, cFleet, cSingle, cFleetTime, cSingleTime)) return 1;
    PrintSpread("one .c download", cSingleTime);
    PrintSpread(("fleet of " + std::to_string(CFleetSize) + " .c").c_str(), cFleetTime);
    std::printf("fleet / one                %.2f (goal <= 1.5)\n", cFleetTime.median / cSingleTime.median);
    for (auto& simulator : simulators) simulator->Stop();
    return 0;
}
