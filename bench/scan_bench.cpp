// How long a scan takes with 1, 4 and 9 adapters: loopback and veth pairs
// made by the benchmark in its own network namespace (run it as root inside
// `unshare --net`, with loopback up). The scan listens once for all
// adapters, so each count should take about one listening window: goal at
// most 1.2 x 100 ms, measured as the median of several scans.
// First a scan of a site of 1000 simulated controllers beside a scan of one
// on loopback: the replies are read as they come, so the goal is at most
// 1.2 x the scan of one, with all 1000 found in every scan.
//
// Usage: zarvo_scan_bench [scans per count]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <wx/init.h>

#include "discovery/discover_devices.h"
#include "link/adapter_table.h"
#include "sim_site.h"

namespace {

constexpr double WindowSeconds = 0.100;

bool Ip(const std::string& arguments) { return std::system(("ip " + arguments + " >/dev/null 2>&1").c_str()) == 0; }

// One more adapter: the near end of a veth pair with a subnet of its own;
// the far end stays without an address, so it is no adapter.
bool AddAdapter(int index) {
    const std::string name = "zscan" + std::to_string(index);
    return Ip("link add " + name + " type veth peer name " + name + "p") &&
           Ip("addr add 10.79." + std::to_string(index) + ".1/24 dev " + name) && Ip("link set " + name + " up") &&
           Ip("link set " + name + "p up");
}

int AdapterCount() {
    std::uint32_t addresses[MaxAdapters];
    std::uint32_t masks[MaxAdapters];
    return ListAdapters(addresses, masks);
}

// The median time of the scans; the fewest controllers one of them found is stored when asked.
double MedianScanSeconds(int scans, std::size_t* fewestFound = nullptr) {
    std::vector<double> seconds;
    for (int i = 0; i < scans; ++i) {
        std::size_t found = 0;
        const auto start = std::chrono::steady_clock::now();
        SilentWindow window;
        DiscoverDevices(window, [&](DeviceInfo&) { ++found; });
        seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (fewestFound) *fewestFound = i == 0 ? found : std::min(*fewestFound, found);
    }
    std::sort(seconds.begin(), seconds.end());
    return seconds[seconds.size() / 2];
}

// The median scan of a site of that many controllers on loopback; false when it cannot be served.
bool ScanSite(std::uint32_t controllers, int scans, double& seconds, std::size_t& fewestFound) {
    SimOptions options;
    options.bindAddress = "127.1.0.1";
    options.controllers = controllers;
    SimSite site(options);
    std::string error;
    if (!site.Start(error)) {
        std::fprintf(stderr, "cannot serve the site: %s\n", error.c_str());
        return false;
    }
    seconds = MedianScanSeconds(scans, &fewestFound);
    return true;
}

bool CompareSites(int scans) {
    double one = 0, thousand = 0;
    std::size_t foundOne = 0, foundThousand = 0;
    if (!ScanSite(1, scans, one, foundOne) || !ScanSite(1000, scans, thousand, foundThousand)) return false;
    std::printf("%-12s %10s %7s %12s\n", "controllers", "median s", "ratio", "fewest found");
    std::printf("%-12d %10.3f %7.2f %12zu\n", 1, one, 1.0, foundOne);
    std::printf("%-12d %10.3f %7.2f %12zu (goal <= 1.2, all 1000 found)\n\n", 1000, thousand, thousand / one,
                foundThousand);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    wxInitializer toolkit;
    const int scans = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    if (AdapterCount() != 1) {
        std::fprintf(stderr, "run in a fresh network namespace with loopback up: %d adapters seen\n", AdapterCount());
        return 1;
    }
    if (!CompareSites(scans)) return 1;
    std::printf("%-9s %10s %7s\n", "adapters", "median s", "ratio");
    int made = 0;
    for (const int adapters : {1, 4, 9}) {
        while (made + 1 < adapters)
            if (!AddAdapter(++made)) {
                std::fprintf(stderr, "cannot make a veth pair (needs root in a namespace of its own)\n");
                return 1;
            }
        if (AdapterCount() != adapters) {
            std::fprintf(stderr, "%d adapters seen, %d made\n", AdapterCount(), adapters);
            return 1;
        }
        const double seconds = MedianScanSeconds(scans);
        std::printf("%-9d %10.3f %7.2f (goal <= 1.2)\n", adapters, seconds, seconds / WindowSeconds);
    }
    for (int index = 1; index <= made; ++index) Ip("link del zscan" + std::to_string(index));
    return 0;
}
