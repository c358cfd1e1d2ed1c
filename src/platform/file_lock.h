#pragma once
// An exclusive lock on a file, held for the life of the object: programs
// that share one build folder take their turns through it. Each object opens
// the file anew, and its lock excludes every other object's, of this program
// too (another thread's) as of any other.

#include <string>

namespace platform {

class FileLock {
public:
    enum Waiting { WaitUntilHeld, DoNotWait };

    // Creates the file when missing and, by default, waits until the lock is
    // ours. The lock is not held when the file cannot be opened (IsOpen
    // tells), nor after DoNotWait while another holds it (TryAgain then).
    explicit FileLock(const std::string& path, Waiting waiting = WaitUntilHeld);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    bool IsOpen() const;
    bool IsHeld() const { return held_; }
    // Takes the lock if it is free now; true when it is held.
    bool TryAgain();

private:
    bool Lock(Waiting waiting);

    bool held_ = false;
#ifdef _WIN32
    void* file_ = nullptr;
#else
    int file_ = -1;
#endif
};

}  // namespace platform
