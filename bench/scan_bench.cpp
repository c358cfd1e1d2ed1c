// How long a scan takes with 1, 4 and 9 adapters: loopback and veth pairs
// made by the benchmark in its own network namespace (run it as root inside
// `unshare --net`, with loopback up). The scan listens once for all
// adapters, so each count should take about one listening window: goal at
// most 1.2 x 100 ms, measured as the median of several scans.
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

double MedianScanSeconds(int scans) {
    std::vector<double> seconds;
    for (int i = 0; i < scans; ++i) {
        const auto start = std::chrono::steady_clock::now();
        DiscoverDevices([](DeviceInfo&) {});
        seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(seconds.begin(), seconds.end());
    return seconds[seconds.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    wxInitializer toolkit;
    const int scans = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    if (AdapterCount() != 1) {
        std::fprintf(stderr, "run in a fresh network namespace with loopback up: %d adapters seen\n", AdapterCount());
        return 1;
    }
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
