#include "cli/controller_link.h"

#include "controller/connect_controller.h"

bool ConnectTarget(WindowSeam& window, const DeviceTarget& target, const TransferOptions& transfer, const BuildInputs& build,
                   Failure& failure) {
    const Outcome connected = ConnectController(window, target.address, target.adapter, transfer, build);
    if (!connected.Done()) {
        failure = Failure(connected);
        return false;
    }
    // Its Mem Specs are kept under its serial number, when a scan told it.
    currentController->serialNumber = target.serial;
    return true;
}
