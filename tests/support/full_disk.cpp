#include "support/full_disk.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

constexpr const char* FillingName = ".filling";

}  // namespace

FullDisk::FullDisk(std::filesystem::path folder) : folder_(std::move(folder)) {
    std::filesystem::create_directories(folder_);
    home_ = open("/proc/thread-self/ns/mnt", O_RDONLY | O_CLOEXEC);
    // Private, so the mount reaches neither the system's namespace nor back from it.
    if (home_ < 0 || unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        problem_ = std::string("cannot enter a mount namespace of our own (needs root): ") + std::strerror(errno);
        return;
    }
    if (mount("zarvo-full-disk", folder_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=256k,mode=0755") != 0) {
        problem_ = std::string("cannot mount a small file system: ") + std::strerror(errno);
        return;
    }
    mounted_ = true;
}

FullDisk::~FullDisk() {
    if (mounted_) umount2(folder_.c_str(), MNT_DETACH);
    if (home_ >= 0) {
        setns(home_, CLONE_NEWNS);
        close(home_);
    }
}

void FullDisk::Fill() const {
    const int file = open((folder_ / FillingName).c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (file < 0) return;
    // Large pieces first, then single bytes, until the last page is taken.
    static const char zeros[4096] = {};
    for (std::size_t piece = sizeof zeros; piece > 0; piece /= 2)
        while (write(file, zeros, piece) == static_cast<ssize_t>(piece)) {
        }
    close(file);
}

std::vector<std::string> FullDisk::Entries() const {
    std::vector<std::string> entries;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder_)) {
        const std::string name = std::filesystem::relative(entry.path(), folder_).string();
        if (name != FillingName) entries.push_back(name);
    }
    std::sort(entries.begin(), entries.end());
    return entries;
}
