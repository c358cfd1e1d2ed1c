#include <cerrno>
#include <cstdlib>
#include <utility>

#include "link/protocol.h"
#include "sim_options.h"

namespace {

bool ParseUnsigned(const std::string& text, std::uint32_t& value) {
    char* end = nullptr;
    errno = 0;
    const unsigned long long parsed = std::strtoull(text.c_str(), &end, 0);
    if (errno != 0 || text.empty() || *end != '\0' || parsed > 0xFFFFFFFFull) return false;
    value = static_cast<std::uint32_t>(parsed);
    return true;
}

// A share of 0 to 100 percent, in tenths and finer ("0.1").
bool ParsePercent(const std::string& text, double& value) {
    char* end = nullptr;
    errno = 0;
    const double parsed = std::strtod(text.c_str(), &end);
    if (errno != 0 || text.empty() || *end != '\0' || !(parsed >= 0.0 && parsed <= 100.0)) return false;
    value = parsed;
    return true;
}

std::uint32_t StepType(const std::string& step) {
    const std::pair<const char*, std::uint32_t> steps[] = {
        {"download-start", DownloadStart}, {"download-block", DownloadBlock},
        {"download-end", DownloadEnd},     {"read-block", ReadBlock}};
    for (const auto& [name, msgType] : steps)
        if (step == name) return msgType;
    return 0;
}

bool ParseRefusal(const std::string& text, SimRefusal& refusal) {
    const std::size_t colon = text.find(':');
    if (colon == std::string::npos) return false;
    refusal.msgType = StepType(text.substr(0, colon));
    return refusal.msgType != 0 && ParseUnsigned(text.substr(colon + 1), refusal.code) && refusal.code != 0;
}

}  // namespace

bool ParseFlashOption(const std::string& option, const char* value, SimOptions& options, std::string& error) {
    if (option != "--flash" && option != "--drop-percent" && option != "--seed" && option != "--refuse") return false;
    if (!value) {
        error = option + " needs a value";
        return true;
    }
    if (option == "--flash") {
        options.flashPath = value;
    } else if (option == "--drop-percent") {
        if (!ParsePercent(value, options.dropPercent))
            error = "--drop-percent: not a percentage: " + std::string(value);
    } else if (option == "--seed") {
        if (!ParseUnsigned(value, options.dropSeed)) error = "--seed: not a 32-bit number: " + std::string(value);
    } else if (!ParseRefusal(value, options.refusal)) {
        error = "--refuse: expected STEP:CODE with a nonzero code, got " + std::string(value);
    }
    return true;
}
