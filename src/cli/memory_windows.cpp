/*
 * Gets a controller's Mem Specs either by asking it or from those kept earlier. AskMemSpecs stores
 * each accepted reply, and KeptLayout can find it later without a controller at hand.
 */
#include "cli/memory_windows.h"

#include "link/device_socket.h"
#include "macro_build/kept_mem_specs.h"

std::optional<MemSpecsReply> AskMemSpecs(WindowSeam& window, const DeviceTarget& target, const RoundTripTrace& trace) {
    DeviceSocket socket(window);
    socket.trace = trace;
    if (!socket.Open(target.adapter)) return std::nullopt;
    const MemSpecsReply reply = RequestMemSpecs(window, &socket, target.address);
    // Returning before the reply is kept means that an unaccepted one does not replace what is
    // already stored.
    if (!reply.Accepted()) return std::nullopt;
    // Kept under its serial number however the controller was named.
    KeepMemSpecs(SerialNumberOf(window, target, trace), reply);
    return reply;
}

std::optional<MemSpecsReply> KeptLayout(const std::string& serialNumber, Failure& failure) {
    // An empty serial number is valid and asks for the specs kept last, so only a given one is
    // checked. The check comes before the lookup so that a mistyped number is not reported as
    // merely having no specs.
    if (!serialNumber.empty() && !IsSerialNumber(serialNumber)) {
        failure = {ExitCode::Usage, "not a serial number: " + serialNumber +
                                        " (--like takes a controller's serial number, up to 8 hexadecimal digits)"};
        return std::nullopt;
    }
    std::optional<MemSpecsReply> kept = serialNumber.empty() ? LastKeptMemSpecs() : KeptMemSpecs(serialNumber);
    if (!kept) {
        const std::string whose = serialNumber.empty() ? "of any controller" : "of the controller " + serialNumber;
        failure = {ExitCode::Usage, "no Mem Specs are kept " + whose +
                                        ": build once with the controller at hand (zarvo build FILE.c DEVICE), "
                                        "which keeps them in the data folder"};
    }
    return kept;
}
