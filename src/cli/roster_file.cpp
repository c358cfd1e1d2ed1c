#include "cli/roster_file.h"

#include <filesystem>
#include <fstream>

#include "cli/device_target.h"

namespace {

std::string Trimmed(const std::string& text) {
    const char* blanks = " \t\r";
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

}  // namespace

bool ReadRoster(const std::string& path, std::vector<std::string>& entries, Failure& failure) {
    std::ifstream file(std::filesystem::u8path(path), std::ios::binary);
    if (!file) {
        failure = {ExitCode::FileError, "cannot read the list of devices " + path};
        return false;
    }
    std::string line;
    for (int number = 1; std::getline(file, line); ++number) {
        const std::string entry = Trimmed(line.substr(0, line.find('#')));
        if (entry.empty()) continue;
        if (!IsDeviceOperand(entry)) {
            failure = {ExitCode::Usage, path + ":" + std::to_string(number) +
                                            ": not an IPv4 address or a serial number: " + entry};
            return false;
        }
        entries.push_back(entry);
    }
    return true;
}
