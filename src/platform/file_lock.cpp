#include "platform/file_lock.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace platform {

#ifdef _WIN32

FileLock::FileLock(const std::string& path, Waiting waiting) {
    const int length = MultiByteToWideChar(CP_UTF8, 0, path.data(), static_cast<int>(path.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, path.data(), static_cast<int>(path.size()), wide.data(), length);
    HANDLE file = CreateFileW(wide.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    file_ = file;
    held_ = Lock(waiting);
}

bool FileLock::IsOpen() const { return file_ != nullptr; }

bool FileLock::Lock(Waiting waiting) {
    const DWORD flags = LOCKFILE_EXCLUSIVE_LOCK | (waiting == DoNotWait ? LOCKFILE_FAIL_IMMEDIATELY : 0);
    OVERLAPPED whole{};
    return LockFileEx(file_, flags, 0, MAXDWORD, MAXDWORD, &whole) != 0;
}

FileLock::~FileLock() {
    if (!file_) return;
    if (held_) {
        OVERLAPPED whole{};
        UnlockFileEx(file_, 0, MAXDWORD, MAXDWORD, &whole);
    }
    CloseHandle(file_);
}

#else

FileLock::FileLock(const std::string& path, Waiting waiting) {
    file_ = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (file_ < 0) return;
    held_ = Lock(waiting);
}

bool FileLock::IsOpen() const { return file_ >= 0; }

bool FileLock::Lock(Waiting waiting) {
    const int operation = LOCK_EX | (waiting == DoNotWait ? LOCK_NB : 0);
    int result;
    while ((result = flock(file_, operation)) != 0 && errno == EINTR) {
    }
    return result == 0;
}

FileLock::~FileLock() {
    // Closing the file releases the lock.
    if (file_ >= 0) close(file_);
}

#endif

bool FileLock::TryAgain() {
    if (!held_ && IsOpen()) held_ = Lock(DoNotWait);
    return held_;
}

}  // namespace platform
