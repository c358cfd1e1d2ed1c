#include "sim_options.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/ipv4_text.h"

namespace {

bool ParseNumber(const char* text, std::uint32_t& value) {
    char* end = nullptr;
    errno = 0;
    const unsigned long long parsed = std::strtoull(text, &end, 0);
    if (errno != 0 || end == text || *end != '\0' || parsed > 0xFFFFFFFFull) return false;
    value = static_cast<std::uint32_t>(parsed);
    return true;
}

bool ParseMac(const std::string& text, std::array<std::uint8_t, 6>& mac) {
    unsigned parts[6];
    char tail = 0;
    if (std::sscanf(text.c_str(), "%2x:%2x:%2x:%2x:%2x:%2x%c", &parts[0], &parts[1], &parts[2], &parts[3],
                    &parts[4], &parts[5], &tail) != 6)
        return false;
    for (int i = 0; i < 6; ++i) mac[i] = static_cast<std::uint8_t>(parts[i]);
    return true;
}

// Many controllers need addresses of their own, one after another.
bool CheckSite(const SimOptions& options, std::string& error) {
    if (options.controllers == 0 || options.controllers > MaxSiteControllers) {
        error = "--controllers: between 1 and " + std::to_string(MaxSiteControllers);
        return false;
    }
    if (options.controllers == 1) return true;
    const std::uint32_t first = platform::ParseIpv4(options.bindAddress);
    if (first == 0 || first == platform::kInvalidAddress || !AddressAfter(first, options.controllers - 1)) {
        error = "--controllers needs --bind with the first of as many addresses";
        return false;
    }
    if (!options.advertisedAddress.empty()) {
        error = "--advertise names one controller's address, not a site's";
        return false;
    }
    return true;
}

}  // namespace

std::optional<std::uint32_t> AddressAfter(std::uint32_t address, std::uint32_t steps) {
    std::uint8_t octets[4];
    std::memcpy(octets, &address, sizeof octets);
    const std::uint32_t host = std::uint32_t{octets[0]} << 24 | octets[1] << 16 | octets[2] << 8 | octets[3];
    if (0xFFFFFFFFu - host < steps) return std::nullopt;
    std::uint32_t after = host + steps;
    for (int i = 3; i >= 0; --i, after >>= 8) octets[i] = static_cast<std::uint8_t>(after);
    std::memcpy(&address, octets, sizeof octets);
    return address;
}

std::string SimUsage() {
    return "Usage: zarvo-sim [options]\n"
           "Simulates a Zarvo motion controller on UDP port 62095.\n"
           "\n"
           "  --bind ADDR        address to listen on (default 0.0.0.0)\n"
           "  --advertise ADDR   address given in discovery replies (default: the bind\n"
           "                     address, or 127.0.0.1 when bound to 0.0.0.0)\n"
           "  --controllers N    simulate N controllers (at most 65536) on consecutive\n"
           "                     addresses from --bind, serial numbers counting up from\n"
           "                     --serial, each with its own flash file (PATH.ADDRESS)\n"
           "  --hardware WORD    hardware word of the discovery reply (default 0x0102ABCD)\n"
           "  --serial NUMBER    serial number (default 0x0001E240)\n"
           "  --mac XX:XX:XX:XX:XX:XX  Ethernet address in the discovery reply\n"
           "  --flash PATH       file that keeps the stored macro across restarts\n"
           "  --drop-percent N   lose N percent (0.1 too) of the datagrams, requests and replies\n"
           "  --seed NUMBER      seed of the losses (default 1)\n"
           "  --refuse STEP:CODE refuse download-start, download-block, download-end or\n"
           "                     read-block with the result code\n"
           + MemSpecsUsage() +
           "  --pattern          run every macro as the built-in pattern: register 0 counts\n"
           "                     tenths of a second, float 0 is a sine, a text each second\n"
           "                     (C macros otherwise run their own code)\n"
           "  --stop-grace MS    time a macro has to end after a stop request before it is\n"
           "                     ended (default 2000)\n"
           "  --end-with-input   end once standard input ends (for a program that starts\n"
           "                     the simulator for itself: it outlives that program never)\n"
           "  --verbose          log every datagram received to stderr\n"
           "  --help             show this text\n";
}

bool ParseSimOptions(int argc, const char* const* argv, SimOptions& options, bool& help, std::string& error) {
    help = false;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        auto needValue = [&]() {
            if (!value) error = option + " needs a value";
            return value != nullptr;
        };
        if (option == "--help" || option == "-h") {
            help = true;
        } else if (option == "--verbose" || option == "-v") {
            options.verbose = true;
        } else if (option == "--pattern") {
            options.pattern = true;
        } else if (option == "--end-with-input") {
            options.endWithInput = true;
        } else if (option == "--bind" || option == "--advertise") {
            if (!needValue()) return false;
            if (platform::ParseIpv4(value) == platform::kInvalidAddress && std::strcmp(value, "255.255.255.255") != 0) {
                error = option + ": not an IPv4 address: " + value;
                return false;
            }
            (option == "--bind" ? options.bindAddress : options.advertisedAddress) = value;
            ++i;
        } else if (option == "--hardware" || option == "--serial" || option == "--stop-grace" ||
                   option == "--controllers") {
            if (!needValue()) return false;
            std::uint32_t& field = option == "--hardware"  ? options.hardwareWord
                                   : option == "--serial"  ? options.serialNumber
                                   : option == "--controllers" ? options.controllers
                                                               : options.stopGraceMilliseconds;
            if (!ParseNumber(value, field)) {
                error = option + ": not a 32-bit number: " + value;
                return false;
            }
            ++i;
        } else if (option == "--mac") {
            if (!needValue()) return false;
            if (!ParseMac(value, options.mac)) {
                error = "--mac: not an Ethernet address: " + std::string(value);
                return false;
            }
            ++i;
        } else if (std::uint32_t* field = MemSpecsField(options.memSpecs, option)) {
            if (!needValue()) return false;
            if (!ParseNumber(value, *field)) {
                error = option + ": not a 32-bit number: " + value;
                return false;
            }
            ++i;
        } else if (option == "--refuse-mem-specs") {
            options.memSpecs.refuse = true;
        } else if (ParseFlashOption(option, value, options, error)) {
            if (!error.empty()) return false;
            ++i;
        } else {
            error = "unknown option: " + option;
            return false;
        }
    }
    return CheckSite(options, error);
}
