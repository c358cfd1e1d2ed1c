/*
 * Counts the operands from first on and weighs them, with --devices-from, against --all.
 */
#include "cli/device_operands.h"

namespace {

std::size_t DeviceOperands(const CliOptions& options, std::size_t first) {
    return options.operands.size() > first ? options.operands.size() - first : 0;
}

}  // namespace

std::string DeviceNamingMisfit(const CliOptions& options, std::size_t first, const std::string& before) {
    const bool named = DeviceOperands(options, first) != 0 || !options.devicesFrom.empty();
    // Equal values are the misfit: both true is --all beside named controllers, both false is none
    // named.
    if (named != options.all) return {};
    return before + "one or more DEVICEs, --devices-from FILE or --all";
}

bool NamesOneDevice(const CliOptions& options, std::size_t first) {
    return DeviceOperands(options, first) == 1 && options.devicesFrom.empty() && !options.all;
}
