#include "platform/appended_line.h"

#include "platform/system_error_text.h"

#ifdef _WIN32
#include <windows.h>

#include <mutex>

#include "platform/executable_path.h"
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace platform {

namespace {

FileWriteOutcome Failed(FileWriteError error) { return {error, LastSystemErrorText()}; }

}  // namespace

#ifdef _WIN32

namespace {

// The sessions of one program take turns here before they take the file's
// lock, which is then contended only between programs: many threads waiting
// on it take their turns slowly (under Wine 1000 lines took 16 s, not 0.4 s).
std::mutex oneWriterOfThisProgram;

// Every write of an append-only handle goes to the file's end, in one step.
HANDLE OpenForAppending(const std::string& path) {
    // Read access too: a handle needs it to take a lock.
    return CreateFileW(Widened(path).c_str(), GENERIC_READ | FILE_APPEND_DATA,
                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

// The writers' turns are taken on one byte far beyond any line: a lock on
// the lines themselves would keep readers out while a line is written.
OVERLAPPED TurnByte() {
    OVERLAPPED at{};
    at.Offset = 0xFFFFFFFEu;
    at.OffsetHigh = 0x7FFFFFFFu;
    return at;
}

// Cuts the file back to the size it had before a line that did not fit.
void TakeBack(const std::string& path, LARGE_INTEGER size) {
    HANDLE file = CreateFileW(Widened(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    if (SetFilePointerEx(file, size, nullptr, FILE_BEGIN)) SetEndOfFile(file);
    CloseHandle(file);
}

}  // namespace

FileWriteOutcome AppendLine(const std::string& path, const std::string& line) {
    const std::lock_guard<std::mutex> programTurn(oneWriterOfThisProgram);
    HANDLE file = OpenForAppending(path);
    if (file == INVALID_HANDLE_VALUE) return Failed(FileWriteError::Open);
    OVERLAPPED turn = TurnByte();
    if (!LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &turn)) {
        const FileWriteOutcome failed = Failed(FileWriteError::Write);
        CloseHandle(file);
        return failed;
    }
    LARGE_INTEGER before{};
    GetFileSizeEx(file, &before);
    DWORD written = 0;
    FileWriteOutcome outcome;
    if (!WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr))
        outcome = Failed(FileWriteError::Write);
    else if (written != line.size())
        outcome = {FileWriteError::Write, SystemErrorText(ERROR_DISK_FULL)};
    if (!outcome.Done()) TakeBack(path, before);
    turn = TurnByte();
    UnlockFileEx(file, 0, 1, 0, &turn);
    if (!CloseHandle(file) && outcome.Done()) outcome = Failed(FileWriteError::Write);
    return outcome;
}

FileWriteOutcome CheckAppendable(const std::string& path) {
    HANDLE file = OpenForAppending(path);
    if (file == INVALID_HANDLE_VALUE) return Failed(FileWriteError::Open);
    CloseHandle(file);
    return {};
}

#else

namespace {

int OpenForAppending(const std::string& path) {
    return open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
}

// Writes all of the bytes; false, with errno set, when the file would not take them.
bool WriteAll(int file, const char* bytes, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(file, bytes, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            if (written == 0) errno = ENOSPC;
            return false;
        }
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

}  // namespace

FileWriteOutcome AppendLine(const std::string& path, const std::string& line) {
    const int file = OpenForAppending(path);
    if (file < 0) return Failed(FileWriteError::Open);
    // The lock belongs to this opening: sessions of one program take turns too.
    while (flock(file, LOCK_EX) != 0 && errno == EINTR) {
    }
    struct stat before {};
    fstat(file, &before);
    FileWriteOutcome outcome;
    // One write takes the whole line unless the disk fills up; then what
    // it did take is cut off again, so the file holds only whole lines.
    if (!WriteAll(file, line.data(), line.size())) {
        outcome = Failed(FileWriteError::Write);
        if (ftruncate(file, before.st_size) != 0) outcome.reason += "; part of the line stays in the file";
    }
    // The lock goes with the close.
    if (close(file) != 0 && outcome.Done()) outcome = Failed(FileWriteError::Write);
    return outcome;
}

FileWriteOutcome CheckAppendable(const std::string& path) {
    const int file = OpenForAppending(path);
    if (file < 0) return Failed(FileWriteError::Open);
    close(file);
    return {};
}

#endif

}  // namespace platform
