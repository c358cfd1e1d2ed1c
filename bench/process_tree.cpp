#include "process_tree.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "support/process_group.h"

namespace {

// Often enough to see every child of a program that serves a controller per child.
constexpr std::chrono::milliseconds SampleInterval{5};

std::string ProcFile(pid_t pid, const char* name) { return "/proc/" + std::to_string(pid) + "/" + name; }

std::uint64_t ResidentBytes(pid_t pid) {
    std::ifstream statm(ProcFile(pid, "statm"));
    std::uint64_t size = 0, resident = 0;
    statm >> size >> resident;
    return resident * static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
}

// The most the process has held resident so far (its own high-water mark).
std::uint64_t HighWaterBytes(pid_t pid) {
    std::ifstream status(ProcFile(pid, "status"));
    std::string field;
    while (status >> field)
        if (field == "VmHWM:") {
            std::uint64_t kilobytes = 0;
            status >> kilobytes;
            return kilobytes * 1024;
        }
    return 0;
}

// True once the process runs its own program, no longer the copy of ours it starts as.
bool RunsItsOwnProgram(pid_t pid) {
    std::error_code error;
    const auto program = std::filesystem::read_symlink(ProcFile(pid, "exe"), error);
    return !error && program != std::filesystem::read_symlink("/proc/self/exe", error);
}

}  // namespace

ProcessTreeWatch::ProcessTreeWatch(pid_t root) : root_(root) {
    thread_ = std::thread([this] {
        while (!stopping_) {
            Sample();
            std::this_thread::sleep_for(SampleInterval);
        }
    });
}

ProcessTreeWatch::~ProcessTreeWatch() { Stop(); }

TreeUse ProcessTreeWatch::Stop() {
    stopping_ = true;
    if (thread_.joinable()) thread_.join();
    return {seen_.size(), peakBytes_};
}

void ProcessTreeWatch::Sample() {
    if (!RunsItsOwnProgram(root_)) return;
    std::multimap<pid_t, pid_t> children;
    for (const pid_t pid : AllProcesses()) children.emplace(ParentOf(pid), pid);
    std::vector<pid_t> tree = {root_};
    std::uint64_t bytes = 0;
    for (std::size_t next = 0; next < tree.size(); ++next) {
        const pid_t pid = tree[next];
        seen_.insert(pid);
        bytes += ResidentBytes(pid);
        const auto [first, last] = children.equal_range(pid);
        for (auto child = first; child != last; ++child) tree.push_back(child->second);
    }
    // The program's own mark also holds a peak that fell between two samples.
    peakBytes_ = std::max({peakBytes_, bytes, HighWaterBytes(root_)});
}
