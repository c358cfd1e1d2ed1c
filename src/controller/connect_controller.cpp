#include "controller/connect_controller.h"

#include <memory>

#include "controller/zarvo.h"

Outcome ConnectController(const std::string& address, const std::string& adapter) {
    currentController.reset();
    currentController = std::make_unique<Zarvo>();
    if (currentController->Connect(address, adapter)) return {};
    return {OutcomeKind::NoResponse, "cannot open a socket on the local address " + adapter};
}
