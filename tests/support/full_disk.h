#pragma once
// A small file system of the test's own, mounted over a folder in a mount
// namespace of the test's thread (nobody else sees it; it goes with the
// object), to be filled up: every later write into it fails for want of
// space, as on a full disk.

#include <filesystem>
#include <string>
#include <vector>

class FullDisk {
public:
    explicit FullDisk(std::filesystem::path folder);
    ~FullDisk();
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    // Why there can be no such file system here (needs root); empty when there is.
    const std::string& Problem() const { return problem_; }
    const std::filesystem::path& Folder() const { return folder_; }
    // Takes the last byte of space, once the test has made what it needs there.
    void Fill() const;
    // Every file and folder in it, relative, but the filling.
    std::vector<std::string> Entries() const;

private:
    std::filesystem::path folder_;
    std::string problem_;
    int home_ = -1;  // the mount namespace the test came from
    bool mounted_ = false;
};

#define ZARVO_SKIP_WITHOUT_FULL_DISK(disk) \
    if (!(disk).Problem().empty()) GTEST_SKIP() << (disk).Problem()
