#include "controller/connect_controller.h"

#include <memory>
#include <utility>

#include "controller/zarvo.h"

Outcome ConnectController(WindowSeam& window, const std::string& address, const std::string& adapter,
                          TransferOptions transfer, BuildInputs build) {
    currentController.reset();
    currentController = std::make_unique<Zarvo>(window, macroImage, std::move(transfer), std::move(build));
    if (currentController->Connect(address, adapter)) return {};
    return {OutcomeKind::NoResponse, "cannot open a socket on the local address " + adapter};
}
