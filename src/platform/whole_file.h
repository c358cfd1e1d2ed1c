#pragma once
// Files written whole or not at all: the bytes go into a file of their own
// beside the final name, every write and the close are checked (a full disk
// often shows only there), and only a complete file is moved into place. A
// file that could not be written whole is removed, never left half-written.
// Paths are narrow text: UTF-8 on Windows, the file system's bytes elsewhere.

#include <cstddef>
#include <cstdio>
#include <string>

namespace platform {

enum class FileWriteError {
    None,
    Open,    // the file could not be created (no folder, no permission)
    Write,   // a write or the close failed (a full disk)
    Exists,  // something is already at the final name, and may not be replaced
    Move,    // the complete file could not be moved into place
    Read,    // the file to copy could not be read
};

struct FileWriteOutcome {
    FileWriteError error = FileWriteError::None;
    std::string reason;  // the system's words for the failure
    bool Done() const { return error == FileWriteError::None; }
};

// Whether an existing file at the final name is replaced.
enum class Existing { Replace, Keep };

// One file on its way to its final name. Created at once, so that a file
// that cannot be written is known before the bytes are at hand.
class PendingFile {
public:
    explicit PendingFile(std::string path);
    // Removes the file written so far unless it was moved into place.
    ~PendingFile();
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    // Done while every step so far succeeded.
    const FileWriteOutcome& Outcome() const { return outcome_; }
    void Write(const void* bytes, std::size_t size);
    // Closes the file and moves it to the final name; with Existing::Keep
    // only when nothing is there (never a check and then a write: two
    // writers of one new name cannot both succeed). A file that did not get
    // there is removed at once.
    FileWriteOutcome Commit(Existing existing);

private:
    void Fail(FileWriteError error);
    bool Close();
    void Discard();

    std::string path_;
    std::string partial_;
    FileWriteOutcome outcome_;
#ifdef _WIN32
    void* file_ = nullptr;
#else
    int file_ = -1;
#endif
};

// The whole of the bytes as the file at the path, replacing what is there.
FileWriteOutcome WriteWholeFile(const std::string& path, const std::string& bytes);

// A copy of the file at the other path, replacing what is there.
FileWriteOutcome CopyWholeFile(const std::string& from, const std::string& to);

// Moves a file to another name in the same file system; with Existing::Keep
// only when nothing is there (Exists otherwise), decided by the system in
// one step.
FileWriteOutcome MoveIntoPlace(const std::string& from, const std::string& to, Existing existing);

}  // namespace platform
