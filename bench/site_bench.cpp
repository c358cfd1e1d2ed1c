// zarvo serving a site of simulated controllers on loopback (from
// 127.1.0.1 on, all in this process's simulator), every ratio measured in the
// same run against one controller served alone:
//  - `zarvo download FILE.hnc --all` to 16, 64 and 250 controllers against
//    one `zarvo download FILE.hnc DEVICE`; at 250 the goals: at most 1.5,
//    one process (zarvo and whatever it starts, watched in /proc), at most
//    150 MB resident at once, and every controller's flash holds the image;
//  - `zarvo download FILE.hnc --all --jobs 16` at 250, beside it;
//  - `zarvo status --all` at 250 against one `zarvo status SERIAL`: at most
//    1.5. Both scan (the scan's listening window is most of either), so the
//    ratio is what 250 controllers add to one; `zarvo status ADDRESS`, which
//    needs no scan, is shown beside it.
// A row whose options zarvo refuses as a usage error is left out with a note.
// The exit code is 1 when a goal is missed or a run fails.
//
// Usage: zarvo_site_bench [repetitions] [image bytes], inside a network
// namespace of its own with only loopback up (unshare --net), as the scan
// of --all probes every adapter.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "macro_file.h"
#include "platform/adapters.h"
#include "process_tree.h"
#include "sim_site.h"
#include "zarvo_runs.h"

namespace {

constexpr double MostRatio = 1.5;
constexpr double PeakMegabytesGoal = 150;
constexpr std::size_t GoalSite = 250;
constexpr int UsageErrorExit = 1;

bool OnlyLoopback() {
    const std::vector<platform::SystemAdapter> adapters = platform::QuerySystemAdapters();
    return adapters.size() == 1 && adapters.front().name == "lo";
}

// The goal's verdict, remembered for the exit code.
bool goalMissed = false;

void Goal(const char* what, const std::string& measured, const char* goal, bool met) {
    std::printf("  %-20s %-14s (goal %s): %s\n", what, measured.c_str(), goal, met ? "ok" : "MISSED");
    goalMissed = goalMissed || !met;
}

void RatioGoal(const char* what, const Spread& fleet, const Spread& one) {
    const double ratio = fleet.median / one.median;
    char measured[32];
    std::snprintf(measured, sizeof measured, "ratio %.3f", ratio);
    Goal(what, measured, "<= 1.5", ratio <= MostRatio);
}

void MemoryGoal(double megabytes) {
    char measured[32];
    std::snprintf(measured, sizeof measured, "%.1f MB", megabytes);
    Goal("peak memory", measured, "<= 150", megabytes <= PeakMegabytesGoal);
}

// Every controller of the site, at worst over the runs.
void SiteGoal(const char* what, std::size_t controllers) {
    Goal(what, std::to_string(controllers), "250", controllers == GoalSite);
}

// A site of that many controllers, served on a thread of this process.
class Site {
public:
    explicit Site(std::size_t controllers) : site_(Options(controllers)) {}

    bool Start() {
        std::string error;
        if (site_.Start(error)) return true;
        std::fprintf(stderr, "cannot serve %zu controllers: %s\n", site_.Size(), error.c_str());
        return false;
    }
    std::size_t Size() const { return site_.Size(); }
    std::string Address(std::size_t index) const {
        return SiteControllerOptions(Options(site_.Size()), static_cast<std::uint32_t>(index)).bindAddress;
    }
    std::string Serial(std::size_t index) const {
        char serial[16];
        std::snprintf(serial, sizeof serial, "%X",
                      SiteControllerOptions(Options(site_.Size()), static_cast<std::uint32_t>(index)).serialNumber);
        return serial;
    }
    std::vector<std::uint16_t> Stored(std::size_t index) {
        return site_.Controller(index).Locked([](ControllerSimulator& simulator) { return simulator.Stored().words; });
    }
    void EraseAll() {
        for (std::size_t index = 0; index < site_.Size(); ++index)
            site_.Controller(index).Locked([](ControllerSimulator& simulator) { simulator.Store({}); });
    }
    // How many controllers hold exactly these words.
    std::size_t Holding(const std::vector<std::uint16_t>& words) {
        std::size_t holding = 0;
        for (std::size_t index = 0; index < site_.Size(); ++index) holding += Stored(index) == words;
        return holding;
    }

private:
    static SimOptions Options(std::size_t controllers) {
        SimOptions options;
        options.bindAddress = "127.1.0.1";
        options.controllers = static_cast<std::uint32_t>(controllers);
        return options;
    }

    SimSite site_;
};

// What the runs of a command for the whole site took, at worst.
struct FleetUse {
    std::size_t mostProcesses = 0;
    double peakMegabytes = 0;
    std::size_t fewestServed = SIZE_MAX;
    std::size_t fewestNamed = SIZE_MAX;  // controllers whose address the output names
};

std::size_t AddressesNamed(Site& site, const std::vector<std::string>& output) {
    std::size_t named = 0;
    for (std::size_t index = 0; index < site.Size(); ++index) {
        const std::string quoted = "\"" + site.Address(index) + "\"";
        named += std::any_of(output.begin(), output.end(),
                             [&](const std::string& line) { return line.find(quoted) != std::string::npos; });
    }
    return named;
}

// Runs a command for the whole site with its processes watched; the flashes
// are erased first and counted after when image holds the words to look for.
double WatchedRun(Site& site, const std::vector<std::string>& arguments, FleetUse& use,
                  const std::vector<std::uint16_t>* image) {
    if (image) site.EraseAll();
    std::unique_ptr<ProcessTreeWatch> watch;
    const ZarvoRun run = RunZarvo(arguments, [&](unsigned long pid) {
        watch = std::make_unique<ProcessTreeWatch>(static_cast<pid_t>(pid));
    });
    const TreeUse tree = watch ? watch->Stop() : TreeUse{};
    if (run.exitCode != 0) {
        std::fprintf(stderr, "zarvo %s ended with %d; its last lines:\n", arguments[0].c_str(), run.exitCode);
        for (std::size_t line = run.output.size() > 8 ? run.output.size() - 8 : 0; line < run.output.size(); ++line)
            std::fprintf(stderr, "  %s\n", run.output[line].c_str());
        return -1;
    }
    use.mostProcesses = std::max(use.mostProcesses, tree.processes);
    use.peakMegabytes = std::max(use.peakMegabytes, tree.peakBytes / 1e6);
    use.fewestNamed = std::min(use.fewestNamed, AddressesNamed(site, run.output));
    if (image) use.fewestServed = std::min(use.fewestServed, site.Holding(*image));
    return run.seconds;
}

// A usage error for options that zarvo does not take yet: the row is left
// out with its first line as the note. Taken, the probe is one run more.
bool Refused(const std::vector<std::string>& arguments) {
    const ZarvoRun probe = RunZarvo(arguments);
    if (probe.exitCode != UsageErrorExit) return false;
    std::printf("  skipped, zarvo refuses it: %s\n", probe.output.empty() ? "" : probe.output.front().c_str());
    return true;
}

void PrintFleetRow(const char* label, const Spread& fleet, const Spread& one, const FleetUse& use) {
    std::printf("%-14s %8.3f %8.3f %7.2f %10zu %9.1f %7zu\n", label, one.median, fleet.median,
                fleet.median / one.median, use.mostProcesses, use.peakMegabytes, use.fewestServed);
}

class SiteBench {
public:
    SiteBench(int repetitions, std::string image) : repetitions_(repetitions), image_(std::move(image)) {}

    // The downloads at one site size, and the rows of the goal's size; false when a run failed.
    bool Downloads(std::size_t controllers) {
        Site site(controllers);
        if (!site.Start()) return false;
        if (reference_.empty() && !TakeReference(site)) return false;
        FleetUse use;
        Spread fleet, one;
        const std::vector<std::string> all = {"download", image_, "--all", "--json"};
        if (!TimePair(repetitions_, [&] { return WatchedRun(site, all, use, &reference_); }, SingleDownload(site),
                      fleet, one))
            return false;
        PrintFleetRow(("--all " + std::to_string(controllers)).c_str(), fleet, one, use);
        if (controllers != GoalSite) return true;
        RatioGoal("--all / one", fleet, one);
        Goal("processes", std::to_string(use.mostProcesses), "1", use.mostProcesses == 1);
        MemoryGoal(use.peakMegabytes);
        SiteGoal("controllers served", use.fewestServed);
        return Jobs(site) && Status(site);
    }

private:
    // The words one download leaves in a controller's flash: what every controller should hold.
    bool TakeReference(Site& site) {
        if (TimedZarvo({"download", image_, site.Address(0), "--json"}) < 0) return false;
        reference_ = site.Stored(0);
        return !reference_.empty();
    }

    TimedRun SingleDownload(Site& site) {
        return [this, &site] { return TimedZarvo({"download", image_, site.Address(site.Size() - 1), "--json"}); };
    }

    bool Jobs(Site& site) {
        std::printf("--jobs 16 at %zu, beside the unbounded run:\n", site.Size());
        const std::vector<std::string> jobs = {"download", image_, "--all", "--jobs", "16", "--json"};
        if (Refused(jobs)) return true;
        FleetUse use;
        Spread fleet, one;
        if (!TimePair(repetitions_, [&] { return WatchedRun(site, jobs, use, &reference_); }, SingleDownload(site),
                      fleet, one))
            return false;
        PrintFleetRow("--jobs 16", fleet, one, use);
        SiteGoal("controllers served", use.fewestServed);
        return true;
    }

    bool Status(Site& site) {
        std::printf("status --all at %zu against one status:\n", site.Size());
        const std::vector<std::string> all = {"status", "--all", "--json"};
        if (Refused(all)) return true;
        FleetUse use;
        Spread fleet, one, byAddress, bySerialAgain;
        const std::vector<std::string> bySerial = {"status", site.Serial(site.Size() - 1), "--json"};
        const std::vector<std::string> addressed = {"status", site.Address(site.Size() - 1), "--json"};
        if (!TimePair(repetitions_, [&] { return WatchedRun(site, all, use, nullptr); },
                      [&] { return TimedZarvo(bySerial); }, fleet, one) ||
            !TimePair(repetitions_, [&] { return TimedZarvo(addressed); }, [&] { return TimedZarvo(bySerial); },
                      byAddress, bySerialAgain))
            return false;
        PrintSpread("one status by serial", one);
        PrintSpread("one status by address", byAddress);
        PrintSpread("status --all", fleet);
        RatioGoal("status --all / one", fleet, one);
        SiteGoal("controllers reported", use.fewestNamed);
        std::printf("  processes %zu, peak %.1f MB\n", use.mostProcesses, use.peakMegabytes);
        return true;
    }

    const int repetitions_;
    const std::string image_;
    std::vector<std::uint16_t> reference_;
};

}  // namespace

int main(int argc, char** argv) {
    const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const std::size_t imageBytes = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 32768;
    if (!OnlyLoopback()) {
        std::fprintf(stderr, "run in a fresh network namespace with only loopback up (unshare --net)\n");
        return 1;
    }
    const std::string image = WriteImageFile(imageBytes);
    std::printf("image %zu bytes, %d rounds (medians; processes and peak at worst; served: fewest whose flash "
                "holds the image)\n",
                imageBytes, repetitions);
    std::printf("%-14s %8s %8s %7s %10s %9s %7s\n", "run", "one s", "fleet s", "ratio", "processes", "peak MB",
                "served");
    SiteBench bench(repetitions, image);
    bool ran = true;
    for (const std::size_t controllers : {std::size_t{16}, std::size_t{64}, GoalSite})
        ran = ran && bench.Downloads(controllers);
    std::filesystem::remove(image);
    if (!ran) return 1;
    return goalMissed ? 1 : 0;
}
