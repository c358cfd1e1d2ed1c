#pragma once
// An exclusive lock on a file, held for the life of the object: programs
// that share one build folder take their turns through it.

#include <string>

namespace platform {

class FileLock {
public:
    // Creates the file when missing and waits until the lock is ours. The
    // lock is not held when the file cannot be opened (IsHeld tells).
    explicit FileLock(const std::string& path);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    bool IsHeld() const { return held_; }

private:
    bool held_ = false;
#ifdef _WIN32
    void* file_ = nullptr;
#else
    int file_ = -1;
#endif
};

}  // namespace platform
