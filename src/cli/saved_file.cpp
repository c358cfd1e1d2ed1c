/*
 * Detects a save by comparing a file's stamp with the last one seen. Changed() replaces that
 * stamp, and Settle() calls it in a loop, so both move the same state.
 */
#include "cli/saved_file.h"

#include <thread>

namespace {

constexpr std::chrono::milliseconds PollInterval{50};

}  // namespace

SavedFile::SavedFile(std::filesystem::path path) : path_(std::move(path)), seen_(Now()) {}

SavedFile::Stamp SavedFile::Now() const {
    std::error_code error;
    Stamp stamp;
    stamp.time = std::filesystem::last_write_time(path_, error);
    // A file between an editor's delete and its write is no save yet.
    stamp.exists = !error;
    if (stamp.exists) stamp.size = std::filesystem::file_size(path_, error);
    return stamp;
}

bool SavedFile::Changed() {
    const Stamp now = Now();
    if (now == seen_) return false;
    seen_ = now;
    return true;
}

bool SavedFile::Settle(const std::function<bool()>& going) {
    auto quietSince = std::chrono::steady_clock::now();
    while (going()) {
        std::this_thread::sleep_for(PollInterval);
        if (Changed()) quietSince = std::chrono::steady_clock::now();
        // Each change restarts the wait: writes at 0 and 200 ms settle at about 500 ms. A missing
        // file does not settle.
        if (seen_.exists && std::chrono::steady_clock::now() - quietSince >= SettleTime) return true;
    }
    return false;
}
