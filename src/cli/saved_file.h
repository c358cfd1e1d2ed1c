#pragma once
// Telling when a file has been saved: its modification time or size moved.
// An editor often writes twice for one save, so a save counts once the file
// has stayed the same for a moment.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>

class SavedFile {
public:
    // How long the file must stay unchanged after a change before the save counts.
    static constexpr std::chrono::milliseconds SettleTime{300};

    explicit SavedFile(std::filesystem::path path);

    // Whether the file changed since it was last seen; it is seen now.
    bool Changed();
    // After a change: waits until the file has stayed unchanged for
    // SettleTime. False when going() said stop first.
    bool Settle(const std::function<bool()>& going);

private:
    struct Stamp {
        std::filesystem::file_time_type time{};
        std::uintmax_t size = 0;
        bool exists = false;
        bool operator==(const Stamp& other) const {
            return time == other.time && size == other.size && exists == other.exists;
        }
    };
    Stamp Now() const;

    std::filesystem::path path_;
    Stamp seen_;
};
