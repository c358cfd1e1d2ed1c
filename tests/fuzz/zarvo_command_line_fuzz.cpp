// zarvo's command line and the DEVICE operands it takes. Properties: the
// parser refuses or accepts without harm; an accepted adapter is an IPv4
// address; an operand taken as a device address is one a controller can
// have, and it reads back as the same address.
#include <fuzzer/FuzzedDataProvider.h>

#include "cli/cli_options.h"
#include "cli/device_target.h"
#include "discovery/discovery_reply.h"
#include "fuzz_check.h"
#include "platform/ipv4_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The arguments, separated by zero bytes as the system hands them over.
    std::vector<std::string> arguments(1);
    for (std::size_t at = 0; at < size; ++at) {
        if (data[at] == 0)
            arguments.emplace_back();
        else
            arguments.back() += static_cast<char>(data[at]);
    }
    for (const std::string& argument : arguments) {
        if (!IsDeviceAddress(argument)) continue;
        const std::uint32_t address = platform::ParseIpv4(argument);
        FUZZ_CHECK(address != platform::kInvalidAddress);
        FUZZ_CHECK(IsControllerAddress(address, 0xFFFFFFFFu));
        FUZZ_CHECK(platform::ParseIpv4(platform::FormatIpv4(address)) == address);
    }
    CliOptions options;
    std::string error;
    if (!ParseCommandLine(arguments, options, error)) {
        FUZZ_CHECK(!error.empty());
        return 0;
    }
    if (!options.adapter.empty()) FUZZ_CHECK(platform::ParseIpv4(options.adapter) != platform::kInvalidAddress);
    if (options.seconds) FUZZ_CHECK(*options.seconds >= 0);
    return 0;
}
