#include "cli/controller_link.h"

#include "controller/connect_controller.h"

bool ConnectTarget(const DeviceTarget& target, Failure& failure) {
    const Outcome connected = ConnectController(target.address, target.adapter);
    if (!connected.Done()) {
        failure = Failure(connected);
        return false;
    }
    // Its Mem Specs are kept under its serial number, when a scan told it.
    currentController->serialNumber = target.serial;
    return true;
}
