#include "platform/whole_file.h"

#include <atomic>

#include "platform/system_error_text.h"

#ifdef _WIN32
#include <windows.h>

#include "platform/executable_path.h"
#else
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace platform {

namespace {

#ifdef _WIN32
unsigned long ProcessId() { return GetCurrentProcessId(); }
#else
unsigned long ProcessId() { return static_cast<unsigned long>(getpid()); }
#endif

FileWriteOutcome Failed(FileWriteError error) { return {error, LastSystemErrorText()}; }

// Beside the file, and of this process and this write alone: one program
// may have two files of one name on their way (an upload into its own .c).
std::string PartialName(const std::string& path) {
    static std::atomic<unsigned> writes{0};
    return path + "." + std::to_string(ProcessId()) + "-" + std::to_string(++writes) + ".partial";
}

}  // namespace

PendingFile::~PendingFile() { Discard(); }

void PendingFile::Discard() {
    Close();
    if (partial_.empty()) return;
#ifdef _WIN32
    DeleteFileW(Widened(partial_).c_str());
#else
    unlink(partial_.c_str());
#endif
    partial_.clear();
}

void PendingFile::Fail(FileWriteError error) {
    if (outcome_.Done()) outcome_ = Failed(error);
}

FileWriteOutcome PendingFile::Commit(Existing existing) {
    if (!Close()) Fail(FileWriteError::Write);
    if (outcome_.Done()) outcome_ = MoveIntoPlace(partial_, path_, existing);
    // Moved: nothing is left to remove; otherwise what was written goes now.
    if (outcome_.Done())
        partial_.clear();
    else
        Discard();
    return outcome_;
}

FileWriteOutcome WriteWholeFile(const std::string& path, const std::string& bytes) {
    PendingFile file(path);
    file.Write(bytes.data(), bytes.size());
    return file.Commit(Existing::Replace);
}

FileWriteOutcome CopyWholeFile(const std::string& from, const std::string& to) {
#ifdef _WIN32
    std::FILE* file = _wfopen(Widened(from).c_str(), L"rb");
#else
    std::FILE* file = std::fopen(from.c_str(), "rb");
#endif
    if (file == nullptr) return Failed(FileWriteError::Read);
    std::string bytes;
    char buffer[1 << 16];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;) bytes.append(buffer, got);
    const bool read = std::ferror(file) == 0;
    std::fclose(file);
    if (!read) return {FileWriteError::Read, "a read failed"};
    return WriteWholeFile(to, bytes);
}

#ifdef _WIN32

PendingFile::PendingFile(std::string path) : path_(std::move(path)), partial_(PartialName(path_)) {
    const std::wstring partial = Widened(partial_);
    // One left by a process of the same id that was ended goes first.
    HANDLE file = CreateFileW(partial.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE && GetLastError() == ERROR_FILE_EXISTS && DeleteFileW(partial.c_str()))
        file = CreateFileW(partial.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        Fail(FileWriteError::Open);
        partial_.clear();  // not ours to remove
        return;
    }
    file_ = file;
}

void PendingFile::Write(const void* bytes, std::size_t size) {
    const char* next = static_cast<const char*>(bytes);
    while (outcome_.Done() && size > 0) {
        const DWORD chunk = size > 0x40000000 ? 0x40000000 : static_cast<DWORD>(size);
        DWORD written = 0;
        if (!WriteFile(file_, next, chunk, &written, nullptr) || written == 0) {
            Fail(FileWriteError::Write);
            return;
        }
        next += written;
        size -= written;
    }
}

bool PendingFile::Close() {
    if (file_ == nullptr) return true;
    const bool closed = CloseHandle(file_) != 0;
    file_ = nullptr;
    return closed;
}

FileWriteOutcome MoveIntoPlace(const std::string& from, const std::string& to, Existing existing) {
    const DWORD flags = existing == Existing::Replace ? MOVEFILE_REPLACE_EXISTING : 0;
    if (MoveFileExW(Widened(from).c_str(), Widened(to).c_str(), flags)) return {};
    const DWORD error = GetLastError();
    const bool taken = error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS;
    return {taken && existing == Existing::Keep ? FileWriteError::Exists : FileWriteError::Move, SystemErrorText(error)};
}

#else

PendingFile::PendingFile(std::string path) : path_(std::move(path)), partial_(PartialName(path_)) {
    // Never through a link someone left at the name; one left by a process
    // of the same id that was ended goes first.
    constexpr int flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    file_ = open(partial_.c_str(), flags, 0666);
    if (file_ < 0 && errno == EEXIST && unlink(partial_.c_str()) == 0) file_ = open(partial_.c_str(), flags, 0666);
    if (file_ < 0) {
        Fail(FileWriteError::Open);
        partial_.clear();  // not ours to remove
        return;
    }
    // A replaced file keeps its permissions.
    struct stat existing {};
    if (stat(path_.c_str(), &existing) == 0 && S_ISREG(existing.st_mode)) fchmod(file_, existing.st_mode & 07777);
}

void PendingFile::Write(const void* bytes, std::size_t size) {
    const char* next = static_cast<const char*>(bytes);
    while (outcome_.Done() && size > 0) {
        const ssize_t written = ::write(file_, next, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            if (written == 0) errno = ENOSPC;
            Fail(FileWriteError::Write);
            return;
        }
        next += written;
        size -= static_cast<std::size_t>(written);
    }
}

bool PendingFile::Close() {
    if (file_ < 0) return true;
    // Closed once, whatever close says: the descriptor is gone either way.
    const bool closed = close(file_) == 0;
    file_ = -1;
    return closed;
}

FileWriteOutcome MoveIntoPlace(const std::string& from, const std::string& to, Existing existing) {
    if (existing == Existing::Replace)
        return rename(from.c_str(), to.c_str()) == 0 ? FileWriteOutcome() : Failed(FileWriteError::Move);
#ifdef RENAME_NOREPLACE
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return {};
    if (errno == EEXIST) return Failed(FileWriteError::Exists);
    if (errno != EINVAL && errno != ENOSYS) return Failed(FileWriteError::Move);
#endif
    // A file system without the one-step move: a second name, which the
    // system refuses when the name is taken, then the first name goes.
    if (link(from.c_str(), to.c_str()) != 0)
        return Failed(errno == EEXIST ? FileWriteError::Exists : FileWriteError::Move);
    unlink(from.c_str());
    return {};
}

#endif

}  // namespace platform
